// The view of a fixed layout on a terminal of another size: which layout rows
// and columns each terminal row and column shows, for sizes, cursors and pins.
#include "host/screen/screen_view.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace host::screen {
namespace {

// Layout rows count from 0, so -1 cannot be mistaken for one.
constexpr int kBlank = -1;
constexpr ScreenSize kLayout{8, 10};

struct ViewCase {
  const char* what;
  ScreenSize terminal;
  // Empty stands for a hidden cursor, which the view need not follow.
  std::optional<LayoutPoint> cursor;
  // Layout rows to keep in view when there is room; their order matters, as the first gets a place
  // before the second.
  std::vector<int> pins;
  // Where the previous view stood, from which this one moves no further than the cursor requires.
  ViewScroll before;
  std::vector<int> rows;  // the layout row of each terminal row, kBlank for none
  // The layout column at the terminal's left edge. It is negative when there is a blank margin: -2
  // means two blank columns come first.
  int first_col;
};

// Flattens the optional rows to plain numbers, so that a whole view compares with a list in one
// step.
std::vector<int> rows_of(const View& view) {
  std::vector<int> rows;
  for (const std::optional<int>& row : view.rows()) rows.push_back(row.value_or(kBlank));
  return rows;
}

TEST(ScreenView, ShowsTheRowsAndColumnsTheTerminalHasRoomForRoundTheCursor) {
  const std::vector<int> pins{1, 7};  // a message line and a help line
  // Spare room is halved, rounding down before the layout: 11 rows for 8 leave one blank above and
  // two below. When rows are short, the cursor's row comes first, then the pins, and the rest is a
  // scrolling band. With 4 rows and pins 1 and 7, a cursor on row 5 moves the band from 0 to rows
  // 4 and 5. Rows stay in layout order. Columns scroll alike: 4 columns starting at 3 show 3 to 6,
  // so a cursor in column 8 moves the start to 5.
  const ViewCase cases[] = {
      {"the same size", {8, 10}, LayoutPoint{5, 3}, pins, {}, {0, 1, 2, 3, 4, 5, 6, 7}, 0},
      {"larger both ways: centred",
       {11, 14},
       LayoutPoint{5, 3},
       pins,
       {},
       {kBlank, 0, 1, 2, 3, 4, 5, 6, 7, kBlank, kBlank},
       -2},
      {"one row: the cursor's", {1, 10}, LayoutPoint{5, 3}, pins, {}, {5}, 0},
      {"two rows: the cursor's and the first pin", {2, 10}, LayoutPoint{5, 3}, pins, {}, {1, 5}, 0},
      {"three rows: both pins", {3, 10}, LayoutPoint{5, 3}, pins, {}, {1, 5, 7}, 0},
      {"the band scrolls just far enough down",
       {4, 10},
       LayoutPoint{5, 3},
       pins,
       {0, 0},
       {1, 4, 5, 7},
       0},
      {"a pin stays in its place while the band is above it",
       {4, 10},
       LayoutPoint{2, 3},
       pins,
       {0, 0},
       {0, 1, 2, 7},
       0},
      {"the view stays while the cursor is in it",
       {4, 10},
       LayoutPoint{5, 3},
       pins,
       {5, 0},
       {1, 5, 6, 7},
       0},
      {"the cursor at the top edge", {4, 10}, LayoutPoint{0, 0}, pins, {5, 0}, {0, 1, 2, 7}, 0},
      {"the cursor on a pin at the bottom edge",
       {4, 10},
       LayoutPoint{7, 9},
       pins,
       {0, 0},
       {0, 1, 2, 7},
       0},
      {"the cursor at the bottom edge, no pins", {3, 10}, LayoutPoint{7, 0}, {}, {}, {5, 6, 7}, 0},
      {"one row, the cursor on a pin", {1, 10}, LayoutPoint{1, 0}, pins, {}, {1}, 0},
      {"a hidden cursor leaves the rows to the pins", {1, 10}, std::nullopt, pins, {}, {1}, 0},
      {"pins outside the layout count for nothing",
       {2, 10},
       LayoutPoint{5, 0},
       {99, -1, 7},
       {},
       {5, 7},
       0},
      {"fewer rows, more columns: rows follow, columns centred",
       {3, 20},
       LayoutPoint{4, 0},
       {},
       {},
       {2, 3, 4},
       -5},
      {"more rows, fewer columns: rows centred, columns follow to the right edge",
       {10, 4},
       LayoutPoint{0, 9},
       {},
       {},
       {kBlank, 0, 1, 2, 3, 4, 5, 6, 7, kBlank},
       6},
      {"one column at the left edge",
       {8, 1},
       LayoutPoint{3, 0},
       {},
       {0, 4},
       rows_of(View(kLayout)),
       0},
      {"one column at the right edge",
       {8, 1},
       LayoutPoint{3, 9},
       {},
       {},
       rows_of(View(kLayout)),
       9},
      {"columns stay while the cursor is in them",
       {8, 4},
       LayoutPoint{3, 5},
       {},
       {0, 3},
       rows_of(View(kLayout)),
       3},
      {"columns scroll just far enough right",
       {8, 4},
       LayoutPoint{3, 8},
       {},
       {0, 3},
       rows_of(View(kLayout)),
       5},
  };
  for (const ViewCase& c : cases) {
    const View view = take_view({kLayout, c.terminal, c.cursor, c.pins, c.before});
    EXPECT_EQ(rows_of(view), c.rows) << c.what;
    EXPECT_EQ(view.first_col(), c.first_col) << c.what;
    // The two mappings must undo each other at the cursor, and the cursor must be in view whatever
    // the terminal's size.
    if (c.cursor) {
      const auto shown = view.terminal_point(*c.cursor);
      // Has to stop the test here, because the next line reads the value inside the optional.
      ASSERT_TRUE(shown.has_value()) << c.what << ": the cursor is out of view";
      EXPECT_EQ(view.layout_point(shown->row, shown->col), c.cursor) << c.what;
    }
  }
}

TEST(ScreenView, AMovedViewIsTheStartOfTheNext) {
  // Down a line at a time through a three-row terminal, then back up: the
  // band moves only when the cursor would leave it.
  ViewScroll scroll;
  std::vector<std::vector<int>> seen;
  // Rows 0 to 2 fit the first view. Row 3 moves its start to 1 and row 4 to 2; going back, rows 3
  // and 2 are still in view, and only row 1 moves the start to 1 again.
  for (int row : {0, 1, 2, 3, 4, 3, 2, 1}) {
    const View view = take_view({kLayout, {3, 10}, LayoutPoint{row, 0}, {}, scroll});
    seen.push_back(rows_of(view));
    // Without handing the scroll on, each view would start from the top and the way back up would
    // look like the way down.
    scroll = view.scroll();
  }
  const std::vector<std::vector<int>> expected{{0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {1, 2, 3},
                                               {2, 3, 4}, {2, 3, 4}, {2, 3, 4}, {1, 2, 3}};
  EXPECT_EQ(seen, expected);
}

TEST(ScreenView, MapsTerminalCellsToLayoutCellsAndBlankMarginsToNone) {
  // The desk's 80x25 on a 132x50 terminal: centred, 12 rows and 26 columns in.
  const View view = take_view({{25, 80}, {50, 132}, LayoutPoint{4, 20}, {1, 24}, {}});
  // Half of the spare room: (50 - 25) / 2 is 12 and (132 - 80) / 2 is 26.
  EXPECT_EQ(view.terminal_point({0, 0}), (LayoutPoint{12, 26}));
  EXPECT_EQ(view.layout_point(12, 26), (LayoutPoint{0, 0}));
  // The last layout cell, at 12 + 24 and 26 + 79; one step further is margin.
  EXPECT_EQ(view.layout_point(36, 105), (LayoutPoint{24, 79}));
  // These points are terminal positions, despite their type. The first four lie just past the top,
  // left, bottom and right edges of the layout; the last two are outside the terminal itself, and
  // must also give no cell rather than a wrong one.
  for (const LayoutPoint margin : {LayoutPoint{11, 26}, LayoutPoint{12, 25}, LayoutPoint{37, 50},
                                   LayoutPoint{20, 106}, LayoutPoint{-1, 0}, LayoutPoint{0, 200}}) {
    EXPECT_EQ(view.layout_point(margin.row, margin.col), std::nullopt)
        << margin.row << "," << margin.col;
  }
  // A cursor moves by the same margins as a cell, and stays visible.
  EXPECT_EQ(view.shown(CursorPosition{4, 20, true}), (CursorPosition{16, 46, true}));
}

TEST(ScreenView, ShowsTheLayoutsCellsWhereTheViewPutsThemAndBlanksElsewhere) {
  CellGrid layout(3, 3);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      // The cells spell "abc", "def" and "ghi" from the top, so a letter tells which layout cell
      // was copied.
      layout.set(row, col, Cell{static_cast<char>('a' + row * 3 + col), 0x1F});
    }
  }
  // Two spare rows and columns give a margin of one cell on every side, so layout row 1 is shown
  // on terminal row 2.
  const View larger = take_view({{3, 3}, {5, 5}, std::nullopt, {}, {}});
  const CellGrid shown = larger.shown(layout);
  EXPECT_EQ(shown.row_text(0), "     ");
  EXPECT_EQ(shown.row_text(2), " def ");
  // Compares whole cells, so the attribute has to come along with the letter.
  EXPECT_EQ(shown.cell(2, 1), layout.cell(1, 0));
  EXPECT_EQ(shown.cell(2, 0), Cell{});
  // The cursor in the bottom right corner pulls the view to row 2, columns 1 and 2, which hold
  // "hi".
  const View smaller = take_view({{3, 3}, {1, 2}, LayoutPoint{2, 2}, {}, {}});
  EXPECT_EQ(smaller.shown(layout).row_text(0), "hi");
  // Layout cell 0,0 is out of this view, so the cursor has no place on the terminal and a default
  // position comes back.
  EXPECT_EQ(smaller.shown(CursorPosition{0, 0, true}), CursorPosition{});
}

}  // namespace
}  // namespace host::screen
