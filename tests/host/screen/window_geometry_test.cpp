// Where windows land: frame, title, prompt line, width, line limit, view
// scrolling and clipping at the screen's edges, down to a one-row screen.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "screen_fixture.h"

namespace host::screen::testing {
namespace {

using WindowGeometryTest = ScreenTest;

// The place (1,2) is the frame's top left corner, so the first line lands at row 2, column 3. The
// width of 7 counts only the inside: the one-letter title has three dashes on either side, while
// the prompt starts at the left.
TEST_F(WindowGeometryTest, FramedWindowHasTitleOnTopAndPromptInTheBottomRow) {
  TsWindow* window = three_lines();
  ts_window_attach(window, &ts_stock_frame);
  ts_window_place(window, 1, 2);
  ts_window_set_width(window, 7);
  ts_window_set_title(window, "T");
  ts_window_set_prompt(window, "pr");
  ts_window_draw(window);
  EXPECT_EQ(shown(), rows({
                         "",
                         "  +---T---+",
                         "  |one    |",
                         "  |two    |",
                         "  |six    |",
                         "  +pr-----+",
                     }));
}

TEST_F(WindowGeometryTest, TitleAndPromptAreClippedToTheWidth) {
  TsWindow* window = window_from("@f[#]", kNoVariable, kNoBehaviour);
  ts_window_attach(window, &ts_stock_frame);
  // The field is one column wide, so the width of 4 comes from this call alone, and it is what
  // cuts both texts to four letters.
  ts_window_set_width(window, 4);
  ts_window_set_title(window, "LONG TITLE");
  ts_window_set_prompt(window, "long prompt");
  ts_window_draw(window);
  EXPECT_EQ(shown(), rows({
                         "+LONG+",
                         "|    |",
                         "+long+",
                     }));
}

TEST_F(WindowGeometryTest, UnframedWindowStartsAtItsPlaceWithThePromptBelowItsLines) {
  TsWindow* window = three_lines();
  ts_window_place(window, 2, 1);
  ts_window_set_width(window, 5);
  // The limit also moves the prompt: it follows the second line at row 4, not the third at row 5.
  ts_window_limit_lines(window, 2);
  ts_window_set_prompt(window, "hello world");
  ts_window_draw(window);
  EXPECT_EQ(shown(), rows({
                         "",
                         "",
                         " one",
                         " two",
                         " hello",
                     }));
  const WindowInfo info = window_info(window);
  // The prompt line is not counted in the height, although it takes a screen row of its own.
  EXPECT_EQ(info.height, 2);
  EXPECT_EQ(info.visible_lines, 2);
}

TEST_F(WindowGeometryTest, WidthDefaultsToTheContentAndIsNeverBelowOne) {
  TsWindow* window = window_from("ab@f[###]", kNoVariable, kNoBehaviour);
  ts_window_attach(window, &ts_stock_frame);
  ts_window_set_line(window, "xyz", 0);
  // Two columns of static text and a field of three make 5.
  EXPECT_EQ(window_info(window).width, 5);
  ts_window_draw(window);
  EXPECT_EQ(shown(), rows({
                         "+-----+",
                         "|abxyz|",
                         "+-----+",
                     }));
  // The same window shrinks from five columns to one, so the repaint must also clear the cells it
  // no longer covers.
  for (int width : {0, -5, INT_MIN}) {
    ts_window_set_width(window, width);
    ts_window_repaint(window);
    EXPECT_EQ(shown(), rows({
                           "+-+",
                           "|a|",
                           "+-+",
                       }))
        << width;
  }
}

TEST_F(WindowGeometryTest, HugeWidthIsClippedToTheScreen) {
  TsWindow* window = window_from("ab");
  ts_window_attach(window, &ts_stock_frame);
  ts_window_place(window, 0, 20);
  // Adding this width to column 20 would overflow an int, so the right edge has to be clipped
  // without forming that sum. The right frame lies off the screen and is not drawn.
  ts_window_set_width(window, INT_MAX);
  ts_window_draw(window);
  const std::string left(20, ' ');
  EXPECT_EQ(shown(), rows({
                         left + "+---------",
                         left + "|ab",
                         left + "+---------",
                     }));
}

struct PlacementCase {
  int row;
  int column;
  // Rows from the top of the screen; those left out at the end are expected to be blank.
  std::vector<std::string> expected;
};

TEST_F(WindowGeometryTest, WindowsAreClippedAtEveryEdgeOfTheScreen) {
  // The framed window is 7 columns by 3 rows. At (-1,-2) the top row and two left columns are
  // lost, so "|abcde|" becomes "bcde|". At row -3, row 8 or column 30 it is just past an edge and
  // nothing shows.
  const PlacementCase cases[] = {
      {6,
       26,
       {"", "", "", "", "", "", std::string(26, ' ') + "+---", std::string(26, ' ') + "|abc"}},
      {-1, -2, {"bcde|", "----+"}},
      {-3, 0, {}},
      {8, 0, {}},
      {0, 30, {}},
      {INT_MIN, INT_MAX, {}},
  };
  for (const PlacementCase& c : cases) {
    // Each case needs an empty screen, or cells drawn by the case before would remain in the
    // picture.
    ASSERT_TRUE(reset());
    use_screen(kRows, kCols);
    TsWindow* window = window_from("abcde");
    ts_window_attach(window, &ts_stock_frame);
    ts_window_place(window, c.row, c.column);
    ts_window_draw(window);
    std::string expected;
    // Joins exactly kRows rows, so a case with an empty list still expects all the line breaks of
    // a blank screen.
    for (std::size_t i = 0; i < static_cast<std::size_t>(kRows); ++i) {
      if (i > 0) expected += '\n';
      if (i < c.expected.size()) expected += c.expected[i];
    }
    EXPECT_EQ(shown(), expected) << c.row << "," << c.column;
  }
}

TEST_F(WindowGeometryTest, OneRowScreenShowsTheTopRowAndStillRuns) {
  use_screen(1, 6);
  TsWindow* window = three_lines();
  ts_window_attach(window, &ts_stock_frame);
  ts_window_set_title(window, "t");
  ts_window_draw(window);
  EXPECT_EQ(shown(), "+-t-+");
  screen().push_keys({TS_KEY_DOWN, TS_KEY_ENTER});
  EXPECT_EQ(ts_window_run(window), 2);
  EXPECT_FALSE(screen().cursor().visible);  // the current line is off the screen
}

TEST_F(WindowGeometryTest, LimitShowsTheFirstLinesAndKeepsTheCursorAmongThem) {
  TsWindow* window = three_lines();
  ts_window_attach(window, &ts_stock_frame);
  ts_window_set_current(window, 2);
  ts_window_limit_lines(window, 2);
  EXPECT_EQ(ts_window_current(window), 1);
  ts_window_set_current(window, 2);  // hidden: refused
  EXPECT_EQ(ts_window_current(window), 1);
  ts_window_draw(window);
  EXPECT_EQ(shown(), rows({
                         "+---+",
                         "|one|",
                         "|two|",
                         "+---+",
                     }));

  // With no line left to show, the current line is 0 rather than -1, and the two frame rows meet.
  ts_window_limit_lines(window, 0);
  EXPECT_EQ(ts_window_current(window), 0);
  ts_window_repaint(window);
  EXPECT_EQ(shown(), rows({"+---+", "+---+"}));

  // The limit only hides lines: after limits of 2 and 0 all three are still there.
  ts_window_limit_lines(window, 99);  // more than there are: all of them
  EXPECT_EQ(window_info(window).visible_lines, 3);
}

struct ScrollCase {
  std::vector<int> steps;  // positive: scroll right, negative: scroll left
  int offset;
  const char* row;
};

TEST_F(WindowGeometryTest, ScrollingShiftsTheViewWithinTheContent) {
  // The largest offset is 12 - 5 = 7. Each step is clamped before the next, so 100 and then -2
  // gives 7 - 2 = 5, not 12 or more cut to 7. Two steps of INT_MAX would overflow if they were
  // simply added up.
  const ScrollCase cases[] = {
      {{}, 0, "ab012"},        {{3}, 3, "12345"},       {{100}, 7, "56789"},
      {{100, -2}, 5, "34567"}, {{4, -100}, 0, "ab012"}, {{INT_MAX, INT_MAX}, 7, "56789"},
  };
  for (const ScrollCase& c : cases) {
    ASSERT_TRUE(reset());
    use_screen(kRows, kCols);
    // Static text and the field move together; 12 columns seen 5 at a time.
    TsWindow* window = window_from("ab@f[##########]", kNoVariable, kNoBehaviour);
    ts_window_set_line(window, "0123456789", 0);
    ts_window_set_width(window, 5);
    ts_window_draw(window);
    for (int step : c.steps) {
      if (step > 0)
        ts_window_scroll_right(window, step);
      else
        ts_window_scroll_left(window, -step);
    }
    EXPECT_EQ(window_info(window).view_offset, c.offset);
    EXPECT_EQ(shown(), rows({c.row}));
  }
}

TEST_F(WindowGeometryTest, ScrollingLeftByANegativeAmountScrollsRight) {
  TsWindow* window = window_from("0123456789");
  ts_window_set_width(window, 4);
  ts_window_scroll_left(window, -2);
  EXPECT_EQ(window_info(window).view_offset, 2);
  // INT_MIN has no positive counterpart in an int, so turning this into a scroll to the left
  // cannot be done by plain negation.
  ts_window_scroll_right(window, INT_MIN);
  EXPECT_EQ(window_info(window).view_offset, 0);
}

TEST_F(WindowGeometryTest, NarrowingTheWidthKeepsTheOffsetInRange) {
  TsWindow* window = window_from("0123456789");
  ts_window_set_width(window, 4);
  ts_window_scroll_right(window, 6);
  ts_window_set_width(window, 8);
  // Ten columns seen 8 at a time leave at most 2 to scroll, so the offset of 6 that was valid at
  // width 4 is pulled back.
  EXPECT_EQ(window_info(window).view_offset, 2);
  ts_window_set_width(window, 20);  // content fits: no scrolling at all
  EXPECT_EQ(window_info(window).view_offset, 0);
}

TEST_F(WindowGeometryTest, EachPartHasItsColourAndTheBarOnlyCoversTheCurrentField) {
  TsWindow* window = three_lines();
  ts_window_attach(window, &ts_stock_frame);
  ts_window_attach(window, &ts_stock_cursor_bar);
  ts_window_set_width(window, 4);
  // In order these colour the lines, the frame with its title, and the prompt; the fourth colour,
  // set next, is the bar's.
  ts_window_set_colours(window, 0x1E, 0x2F, 0x3A);
  ts_window_set_colour4(window, 0x4C);
  ts_window_set_prompt(window, "p");
  ts_window_set_current(window, 1);
  ts_window_draw(window);
  ts_screen_update();
  struct Expected {
    int row, col;
    uint8_t attribute;
  };
  for (const Expected& e :
       {Expected{0, 0, 0x2F}, Expected{0, 2, 0x2F}, Expected{1, 1, 0x1E}, Expected{2, 1, 0x4C},
        Expected{2, 3, 0x4C}, Expected{2, 4, 0x1E}, Expected{3, 1, 0x1E}, Expected{4, 1, 0x3A},
        Expected{4, 2, 0x2F}, Expected{2, 5, 0x2F}, Expected{2, 6, kDefaultAttribute}}) {
    EXPECT_EQ(screen().attribute(e.row, e.col), e.attribute) << e.row << "," << e.col;
  }
}

TEST_F(WindowGeometryTest, WithoutTheCursorBarTheCurrentLineLooksOrdinary) {
  TsWindow* window = three_lines();
  ts_window_set_colours(window, 0x1E, 0x2F, 0x3A);
  // Setting the bar's colour does not switch the bar on; that takes attaching ts_stock_cursor_bar.
  // Without it the visible cursor is what marks the current line.
  ts_window_set_colour4(window, 0x4C);
  ts_window_draw(window);
  ts_screen_update();
  EXPECT_EQ(screen().attribute(0, 0), 0x1E);
  EXPECT_TRUE(screen().cursor().visible);
}

}  // namespace
}  // namespace host::screen::testing
