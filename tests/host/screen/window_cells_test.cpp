// Which line a click finds at a cell: the line drawn there, as the renderer
// placed it, and none on a frame, a title, a prompt line, a text, a gap
// between fields, a hidden line or past the screen.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "screen_fixture.h"

namespace host::screen::testing {
namespace {

using WindowCellsTest = ScreenTest;

struct Probe {
  int row;
  int col;
  std::optional<int> line;
};

struct Case {
  const char* what;
  std::function<TsWindow*()> make;
  std::vector<Probe> cells;
};

TEST_F(WindowCellsTest, ACellFindsTheLineDrawnThere) {
  const Case cases[] = {
      {"framed, placed at (1,2): +---T---+ over |one    |",
       [] {
         TsWindow* window = three_lines();
         ts_window_attach(window, &ts_stock_frame);
         ts_window_place(window, 1, 2);
         ts_window_set_width(window, 7);
         ts_window_set_title(window, "T");
         ts_window_set_prompt(window, "pr");
         return window;
       },
       {{2, 3, 0},
        {2, 5, 0},
        {3, 4, 1},
        {4, 5, 2},
        {2, 6, std::nullopt},     // inside the frame, past the three-wide field
        {1, 3, std::nullopt},     // the top frame row
        {1, 6, std::nullopt},     // the title
        {2, 2, std::nullopt},     // the left frame
        {3, 10, std::nullopt},    // the right frame
        {5, 3, std::nullopt},     // the prompt line in the bottom frame row
        {2, 11, std::nullopt}}},  // beside the window
      {"unframed, with its prompt line below the lines",
       [] {
         TsWindow* window = three_lines();
         ts_window_set_prompt(window, "prompt");
         return window;
       },
       {{0, 0, 0}, {1, 2, 1}, {2, 0, 2}, {0, 3, std::nullopt}, {3, 0, std::nullopt}}},
      {"scrolled two columns right: a wide field and one further in",
       [] {
         TsWindow* window = window_from("@p[0,0]@f[######]@p[1,4]@f[###]", kNoVariable,
                                        kNoBehaviour, kNoVariable, kNoBehaviour);
         ts_window_set_width(window, 4);
         ts_window_scroll_right(window, 2);
         return window;
       },
       {{0, 0, 0},
        {0, 3, 0},
        {0, 4, std::nullopt},  // past the window's width, where the field goes on unseen
        {1, 1, std::nullopt},
        {1, 2, 1},
        {1, 3, 1}}},
      {"a text drawn over a field, and a line hidden by the limit",
       [] {
         TsWindow* window = window_from("@p[0,0]@f[###]@p[0,1]X@p[1,0]@f[###]", kNoVariable,
                                        kNoBehaviour, kNoVariable, kNoBehaviour);
         ts_window_limit_lines(window, 1);
         return window;
       },
       {{0, 0, 0}, {0, 1, std::nullopt}, {0, 2, 0}, {1, 0, std::nullopt}}},
      {"lines past the bottom of the screen",
       [] {
         TsWindow* window = three_lines();
         ts_window_place(window, kRows - 1, kCols - 2);
         return window;
       },
       {{kRows - 1, kCols - 2, 0}, {kRows - 1, kCols - 1, 0}, {kRows, kCols - 2, std::nullopt}}},
  };
  for (const Case& c : cases) {
    TsWindow* window = c.make();
    ts_window_draw(window);
    for (const Probe& cell : c.cells) {
      EXPECT_EQ(line_at_cell(window, cell.row, cell.col), cell.line)
          << c.what << ": cell (" << cell.row << "," << cell.col << ")\n"
          << shown();
    }
    ts_window_close(window);
  }
  EXPECT_EQ(line_at_cell(nullptr, 0, 0), std::nullopt);
}

}  // namespace
}  // namespace host::screen::testing
