// What a window's image holds and when it changes: line texts need a repaint,
// cursor moves and prompts show at once, and closing either restores what the
// window covered or leaves its image behind.
#include <gtest/gtest.h>

#include <string>

#include "screen_fixture.h"

namespace host::screen::testing {
namespace {

using WindowRenderingTest = ScreenTest;

// Nothing runs between the two checks but shown() itself, so it is shown() that brings the drawing
// out. The bare screen() check has to come first: after a shown() it would no longer tell a draw
// from an update.
TEST_F(WindowRenderingTest, DrawingReachesTheScreenOnlyOnUpdate) {
  ts_window_draw(three_lines());
  EXPECT_EQ(screen().text(), rows({}));
  EXPECT_EQ(shown(), rows({
                         "one",
                         "two",
                         "six",
                     }));
}

TEST_F(WindowRenderingTest, ANewLineTextShowsOnlyAfterARepaint) {
  TsWindow* window = three_lines();
  ts_window_draw(window);
  ts_window_set_line(window, "ONE", 0);
  // The window's stored text changes at once while its image stays old, so reading a line back
  // says nothing about what is displayed.
  EXPECT_STREQ(ts_window_line(window, 0), "ONE");
  EXPECT_EQ(shown(), rows({
                         "one",
                         "two",
                         "six",
                     }));
  ts_window_repaint(window);
  EXPECT_EQ(shown(), rows({
                         "ONE",
                         "two",
                         "six",
                     }));
}

// One text set on a line: `kept` is what ts_window_line answers, `shown` the whole rendered row
// with the fixed characters around the data.
struct LineTextCase {
  const char* given;
  const char* kept;
  const char* shown;
};

TEST_F(WindowRenderingTest, ALineKeepsOneCharacterPerDataPosition) {
  // In the format each # takes one character and <, - and > stand as they are, so "abcdef" fills
  // three places as a, b, c, shows as <a-bc> and loses def. Short texts are padded with blanks,
  // and the third one ends at its NUL, so its c never arrives.
  const LineTextCase cases[] = {
      {"abcdef", "abc", "<a-bc>"},
      {"x", "x  ", "<x-  >"},
      {"a\0c", "a  ", "<a-  >"},
      {"", "   ", "< -  >"},
  };
  TsWindow* window = window_from("@f[<#-##>]", kNoVariable, kNoBehaviour);
  ts_window_draw(window);
  // The cases share one window, so "x" after "abc" also proves that b and c of the earlier text
  // are blanked and do not linger.
  for (const LineTextCase& c : cases) {
    ts_window_set_line(window, c.given, 0);
    EXPECT_STREQ(ts_window_line(window, 0), c.kept) << c.given;
    ts_window_repaint(window);
    EXPECT_EQ(shown(), rows({c.shown})) << c.given;
  }
}

TEST_F(WindowRenderingTest, ACursorMoveRendersTheTwoLinesItConcerns) {
  TsWindow* window = three_lines();
  ts_window_draw(window);
  ts_window_set_line(window, "111", 0);
  ts_window_set_line(window, "222", 1);
  ts_window_set_line(window, "333", 2);
  ts_window_set_current(window, 1);
  EXPECT_EQ(shown(), rows({
                         "111",
                         "222",
                         "six",
                     }));
}

TEST_F(WindowRenderingTest, APromptShowsAtOnceOnADrawnWindow) {
  TsWindow* window = three_lines();
  ts_window_attach(window, &ts_stock_frame);
  ts_window_draw(window);
  ts_window_set_line(window, "new", 0);
  // The prompt overwrites the bottom edge from the left corner on: "ok" takes two of the three
  // dashes and one remains. An empty prompt gives the full edge back.
  ts_window_set_prompt(window, "ok");
  // The prompt shows; the line text still waits for a repaint.
  EXPECT_EQ(shown(), rows({
                         "+---+",
                         "|one|",
                         "|two|",
                         "|six|",
                         "+ok-+",
                     }));
  ts_window_set_prompt(window, "");
  EXPECT_EQ(shown(), rows({
                         "+---+",
                         "|one|",
                         "|two|",
                         "|six|",
                         "+---+",
                     }));
}

TEST_F(WindowRenderingTest, LaterWindowsCoverEarlierOnes) {
  TsWindow* back = window_from("@p[0,0]aaaaaa@p[1,0]aaaaaa@p[2,0]aaaaaa");
  TsWindow* front = window_from("bbb");
  // Row 1, column 2: the three b's cover columns 2 to 4 of the six a's, which gives "aabbba".
  ts_window_place(front, 1, 2);
  ts_window_draw(front);
  ts_window_draw(back);  // drawn last, still behind: creation order counts
  EXPECT_EQ(shown(), rows({
                         "aaaaaa",
                         "aabbba",
                         "aaaaaa",
                     }));
}

// Both texts are the middle row, the only one the front window touches.
struct CloseCase {
  int save_under;
  const char* after_close;
  const char* after_repaint;
};

TEST_F(WindowRenderingTest, ClosingRestoresWithSaveUnderAndLeavesTheImageWithout) {
  // The front window covers columns 4 to 6, the back one 0 to 5. Without save-under all three b's
  // stay; repainting the back window then takes columns 4 and 5 again, and the b in column 6
  // remains, hence "aaaaaab".
  const CloseCase cases[] = {
      {1, "aaaaaa", "aaaaaa"},
      {0, "aaaabbb", "aaaaaab"},
  };
  for (const CloseCase& c : cases) {
    // The back window is not closed in the loop and the second case leaves an image, so each case
    // needs a fresh screen.
    ASSERT_TRUE(reset());
    use_screen(kRows, kCols);
    TsWindow* back = window_from("@p[0,0]aaaaaa@p[1,0]aaaaaa@p[2,0]aaaaaa");
    ts_window_draw(back);
    TsWindow* front = window_from("bbb");
    ts_window_place(front, 1, 4);  // half over the back window, half over the background
    ts_window_set_save_under(front, c.save_under);
    ts_window_draw(front);
    // No shown() comes between drawing and closing, so the image left behind does not depend on
    // having reached the screen first.
    ts_window_close(front);
    EXPECT_EQ(shown(), rows({
                           "aaaaaa",
                           c.after_close,
                           "aaaaaa",
                       }))
        << c.save_under;
    // Drawing the back window again covers what was left over it, not beside it.
    ts_window_repaint(back);
    EXPECT_EQ(shown(), rows({
                           "aaaaaa",
                           c.after_repaint,
                           "aaaaaa",
                       }))
        << c.save_under;
  }
}

TEST_F(WindowRenderingTest, LeftImagesStayUnderNewWindowsAndShowAgainWhenTheyGo) {
  TsWindow* first = window_from("xxxx");
  ts_window_draw(first);
  ts_window_close(first);  // left on the screen
  TsWindow* cover = window_from("yy");
  // `first` never asks for save-under, so its image stays. What `cover` saves and puts back is
  // therefore that left image, not the blank background.
  ts_window_set_save_under(cover, 1);
  ts_window_draw(cover);
  EXPECT_EQ(shown(), rows({"yyxx"}));
  ts_window_close(cover);
  EXPECT_EQ(shown(), rows({"xxxx"}));
}

TEST_F(WindowRenderingTest, LeftImagesKeepTheOrderTheirWindowsHad) {
  TsWindow* back = window_from("@p[0,0]aaaaaa@p[1,0]aaaaaa");
  ts_window_draw(back);
  TsWindow* lower = window_from("LLLL");
  ts_window_draw(lower);
  TsWindow* upper = window_from("UU");
  ts_window_place(upper, 0, 1);
  // UU lies on columns 1 and 2 of LLLL, so the row reads LUUL and then the two uncovered a's. Were
  // the later closed image put on top, it would read LLLLaa.
  ts_window_draw(upper);
  // Closed top first: the lower one's image must not come out on top.
  ts_window_close(upper);
  ts_window_close(lower);
  EXPECT_EQ(shown(), rows({"LUULaa", "aaaaaa"}));
  // Both left images lie within the back window's six columns, so one repaint covers them
  // entirely.
  ts_window_repaint(back);
  EXPECT_EQ(shown(), rows({"aaaaaa", "aaaaaa"}));
}

}  // namespace
}  // namespace host::screen::testing
