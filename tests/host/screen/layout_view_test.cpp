// A screen laid out for a fixed size: composed at that size whatever the
// terminal, each flush shows it through the view, a resize takes the view
// again, and terminal cells map back to the layout's.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "screen_fixture.h"

namespace host::screen::testing {
namespace {

struct Seen {
  std::string text;
  CursorPosition cursor;
  bool operator==(const Seen&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    return out << '"' << seen.text << "\" cursor " << seen.cursor.row << "," << seen.cursor.col
               << (seen.cursor.visible ? "" : " hidden");
  }
};

// What the terminal showed each time the running window waited for a key.
std::vector<Seen> seen_at_keys;

std::int32_t record_screen(TsWindow*, TsKey) {
  const HeadlessDriver* shown = installed_headless();
  seen_at_keys.push_back({shown->text(), shown->cursor()});
  return 0;
}

class LayoutViewTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    seen_at_keys.clear();
  }
  // A one-row window "head" on row 0 and the three lines on rows 3 to 5 of a
  // 6x10 layout.
  static TsWindow* lines_under_a_header() {
    ts_window_draw(window_from("head"));
    TsWindow* lines = three_lines();
    ts_window_place(lines, 3, 0);
    ts_window_draw(lines);
    return lines;
  }
};

TEST_F(LayoutViewTest, ASmallerTerminalFollowsTheRunningWindowsCursorAndKeepsThePinnedRow) {
  use_screen(2, 10);
  set_layout_size(ScreenSize{6, 10});
  pin_rows({0});
  TsWindow* lines = lines_under_a_header();
  ts_window_set_key_handler(lines, record_screen);
  screen().push_keys({TS_KEY_DOWN, TS_KEY_DOWN});
  screen().push_resize(3, 10);
  screen().push_keys({TS_KEY_UP, TS_KEY_ESCAPE});
  EXPECT_EQ(ts_window_run(lines), 0);
  const std::vector<Seen> expected{
      {"head\none", {1, 0, true}},
      {"head\ntwo", {1, 0, true}},
      // Taller, the cursor on the layout's last row: the band grows upwards.
      {"head\ntwo\nsix", {2, 0, true}},
      {"head\ntwo\nsix", {1, 0, true}},
  };
  EXPECT_EQ(seen_at_keys, expected);
  EXPECT_EQ(screen().size(), (ScreenSize{3, 10}));
  EXPECT_EQ(layout_point(2, 1), (LayoutPoint{5, 1}));
  EXPECT_EQ(layout_point(3, 0), std::nullopt);
}

TEST_F(LayoutViewTest, ALargerTerminalShowsTheLayoutCentredAndUnsettingGoesBack) {
  use_screen(8, 14);
  set_layout_size(ScreenSize{6, 10});
  TsWindow* lines = lines_under_a_header();
  ts_screen_update();
  EXPECT_EQ(screen().text(), "\n  head\n\n\n  one\n  two\n  six\n");
  EXPECT_EQ(screen().cursor(), (CursorPosition{4, 2, true}));
  EXPECT_EQ(layout_point(1, 2), (LayoutPoint{0, 0}));
  EXPECT_EQ(layout_point(1, 1), std::nullopt);  // the blank margin
  EXPECT_EQ(window_info(lines).row, 3);         // the windows keep the layout's places

  set_layout_size(std::nullopt);
  EXPECT_EQ(shown(), "head\n\n\none\ntwo\nsix\n\n");
  EXPECT_EQ(screen().cursor(), (CursorPosition{3, 0, true}));
  EXPECT_EQ(layout_point(1, 1), (LayoutPoint{1, 1}));
  EXPECT_EQ(layout_point(8, 0), std::nullopt);
}

TEST_F(LayoutViewTest, ColumnsFollowTheCursorOnANarrowTerminal) {
  use_screen(3, 4);
  set_layout_size(ScreenSize{3, 20});
  TsWindow* wide = window_from("@p[0,0]left@p[1,14]@f[###]", kNoVariable, kNoBehaviour);
  ts_window_set_line(wide, "abc", 0);
  ts_window_draw(wide);
  // Just far enough: the cursor in the last column.
  EXPECT_EQ(shown(), "\n   a\n");
  EXPECT_EQ(screen().cursor(), (CursorPosition{1, 3, true}));
  EXPECT_EQ(layout_point(1, 3), (LayoutPoint{1, 14}));
}

}  // namespace
}  // namespace host::screen::testing
