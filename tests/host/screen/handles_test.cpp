// Null, unknown and stale handles: every call is ignored safely and getters
// give their documented empty answers.
#include <gtest/gtest.h>

#include "screen_fixture.h"

namespace host::screen::testing {
namespace {

using HandlesTest = ScreenTest;

// Sends null and closed handles through the window and menu calls of the C interface and checks
// that nothing is drawn, opened or leaked. The window calls are gathered in one helper, so both
// kinds of dead handle meet the same list, and the getters' empty answers are checked there too.
// The remaining tests use live windows with line numbers out of range or null texts, and check the
// key character and tone calls.
void every_window_call(TsWindow* window) {
  // Closing comes first, so for the stale handle this is a second close, and the calls after it
  // must still cope.
  ts_window_close(window);
  ts_window_set_wrap(window, 0);
  ts_window_set_save_under(window, 1);
  ts_window_attach(window, &ts_stock_frame);
  ts_window_set_key_handler(window, nullptr);
  ts_window_place(window, 1, 1);
  ts_window_set_width(window, 5);
  ts_window_set_colours(window, 1, 2, 3);
  ts_window_set_colour4(window, 4);
  ts_window_set_title(window, "t");
  ts_window_set_line(window, "x", 0);
  ts_window_limit_lines(window, 1);
  ts_window_set_prompt(window, "p");
  ts_window_set_current(window, 1);
  ts_window_draw(window);
  ts_window_repaint(window);
  ts_window_scroll_left(window, 1);
  ts_window_scroll_right(window, 1);
  ts_window_set_answer(window, 3);
  ts_window_end_run(window);
  EXPECT_EQ(ts_window_run(window), 0);
  EXPECT_EQ(ts_window_current(window), 0);
  EXPECT_STREQ(ts_window_line(window, 0), "");
  EXPECT_FALSE(window_info(window).valid);
}

TEST_F(HandlesTest, NullAndStaleWindowsAreIgnored) {
  every_window_call(nullptr);
  TsWindow* stale = window_from("@f[#]", kNoVariable, kNoBehaviour);
  ts_window_close(stale);
  every_window_call(stale);
  EXPECT_EQ(shown(), rows({}));
  EXPECT_EQ(open_window_count(), 0u);
}

TEST_F(HandlesTest, NullAndStaleMenusAreIgnored) {
  EXPECT_NE(ts_menu_append(nullptr, "x"), 0);
  ts_menu_finish(nullptr);
  EXPECT_EQ(ts_window_new(nullptr), nullptr);
  TsMenu* menu = ts_menu_new();
  ts_menu_finish(menu);
  // The window takes the menu over and is closed at once, which leaves the menu handle stale for
  // the two calls that follow.
  ts_window_close(ts_window_new(menu));
  EXPECT_NE(ts_menu_append(menu, "x"), 0);
  EXPECT_EQ(ts_window_new(menu), nullptr);
  EXPECT_EQ(live_menu_count(), 0u);
}

TEST_F(HandlesTest, UnknownLinesAndNullTextsAreSafe) {
  TsWindow* window = window_from("@f[##]", kNoVariable, kNoBehaviour);
  // The window has a single line, number 0, so 1 is the first number past the end.
  for (int line : {-1, 1, 1 << 30}) {
    ts_window_set_line(window, "zz", line);
    EXPECT_STREQ(ts_window_line(window, line), "") << line;
  }
  ts_window_set_line(window, "ab", 0);
  ts_window_set_line(window, nullptr, 0);  // a null text is an empty one
  // The picture has two data positions, so an empty text reads back as two blanks and nothing of
  // "ab" remains.
  EXPECT_STREQ(ts_window_line(window, 0), "  ");
  ts_window_set_title(window, nullptr);
  ts_window_set_prompt(window, nullptr);
  ts_window_attach(window, nullptr);
  EXPECT_TRUE(window_info(window).attached.empty());
}

TEST_F(HandlesTest, KeyCharIsTheLowByte) {
  EXPECT_EQ(ts_key_char(TS_KEY_ENTER), 0x0D);
  EXPECT_EQ(ts_key_char(TS_KEY_UP), 0);
  // The upper 24 bits are dropped: 0xFFFFFF41 leaves 0x41.
  EXPECT_EQ(ts_key_char(0xFFFFFF41u), 0x41);
}

TEST_F(HandlesTest, ToneReachesTheDriver) {
  ts_tone(440, 3);
  ts_tone(880, 1);
  EXPECT_EQ(screen().tone_count(), 2);
  EXPECT_EQ(screen().last_tone(), (Tone{880, 1}));
}

}  // namespace
}  // namespace host::screen::testing
