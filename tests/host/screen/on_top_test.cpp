// A window kept on top: composited over windows drawn after it and over what
// closed windows left, without taking the cursor; the debris of the others
// behaves as ever.
#include <gtest/gtest.h>

#include <string>

#include "screen_fixture.h"

namespace host::screen::testing {
namespace {

using OnTopTest = ScreenTest;

TEST_F(OnTopTest, AWindowKeptOnTopStaysOverLaterWindowsAndDebrisWithoutTheCursor) {
  TsWindow* below = three_lines();
  ts_window_draw(below);
  TsWindow* closing = window_from("XXXXX");
  ts_window_place(closing, 1, 0);
  ts_window_draw(closing);
  TsWindow* top = window_from("@f[###]", kNoVariable, kNoBehaviour);
  ts_window_set_line(top, "TOP", 0);
  ts_window_place(top, 1, 1);
  keep_on_top(top, true);
  ts_window_draw(top);
  EXPECT_TRUE(window_info(top).on_top);

  ts_window_close(closing);
  EXPECT_EQ(shown(), rows({"one", "XTOPX", "six"}));
  // The newest window drawn is the one on top; the cursor stays below.
  EXPECT_EQ(screen().cursor(), (CursorPosition{0, 0, true}));

  TsWindow* later = window_from("LATER");
  ts_window_place(later, 1, 0);
  ts_window_draw(later);
  EXPECT_EQ(shown(), rows({"one", "LTOPR", "six"}));
  ts_window_close(later);
  EXPECT_EQ(shown(), rows({"one", "LTOPR", "six"}));  // debris, under the window on top
  ts_window_draw(below);                              // drawn over the debris: it is gone there
  EXPECT_EQ(shown(), rows({"one", "tTOPR", "six"}));

  screen().push_keys({TS_KEY_DOWN, TS_KEY_DOWN});
  EXPECT_EQ(ts_window_run(below), 0);
  EXPECT_EQ(screen().cursor(), (CursorPosition{2, 0, true}));

  // Back in its place: under what a newer window left, until drawn again.
  keep_on_top(top, false);
  EXPECT_EQ(shown(), rows({"one", "tTOER", "six"}));
  ts_window_draw(top);
  EXPECT_EQ(shown(), rows({"one", "tTOPR", "six"}));
}

TEST_F(OnTopTest, AWindowOnTopHasTheCursorOnlyWhenNoOtherIsDrawn) {
  TsWindow* top = window_from("@p[0,2]@f[#]", kNoVariable, kNoBehaviour);
  keep_on_top(top, true);
  ts_window_draw(top);
  ts_screen_update();
  EXPECT_EQ(screen().cursor(), (CursorPosition{0, 2, true}));
}

}  // namespace
}  // namespace host::screen::testing
