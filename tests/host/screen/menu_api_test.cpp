// Menus through the C interface: variadic arguments of every width, fields
// with their arguments, and broken or misused menus that give no window.
#include <gtest/gtest.h>

#include <string>

#include "screen_fixture.h"

namespace host::screen::testing {
namespace {

using MenuApiTest = ScreenTest;

// Takes menus through their whole life in the C interface: ts_menu_new, any number of appends,
// ts_menu_finish, then ts_window_new, which uses the menu up whether or not a window comes of it.
// Results are read from the drawn screen, from window_info and from the counts of live menus and
// open windows. A failed append answers non-zero and spoils the menu for good, which shows only
// later, when ts_window_new gives null.
TEST_F(MenuApiTest, ReadsEachVariadicArgumentWithItsOwnType) {
  use_screen(2, 60);
  // Mixed widths in one call catch an argument read with the wrong va_arg type.
  TsWindow* window = window_from("%hhd %d %ld %lld %u %c %s %llx", 300, -2, -3L, -4000000000LL, 5u,
                                 'z', "six", 0x7000000000ULL);
  ts_window_draw(window);
  // 300 read as a signed char is 300 - 256 = 44. The last number has its low 32 bits all zero, so
  // reading it as an int would show 0.
  EXPECT_EQ(shown(), rows({"44 -2 -3 -4000000000 5 z six 7000000000"}));
}

TEST_F(MenuApiTest, FieldTakesVariableThenBehaviourBeforeLaterConversions) {
  char buffer[4] = {};
  const TsFieldBehaviour behaviour{0, 0, &ts_stock_display_field, 0, 0, TS_FIELD_SELECT_ONLY};
  TsWindow* window =
      window_from("@p[%d,%d]@f[(##)]%s", 1, 2, static_cast<void*>(buffer), &behaviour, "<after");
  // Arguments go in the order of the text: 1 and 2 to the position, the buffer and the behaviour
  // to the field, and what is left to %s.
  const WindowInfo info = window_info(window);
  ASSERT_EQ(info.fields.size(), 1u);
  EXPECT_EQ(info.fields[0].row, 1);
  EXPECT_EQ(info.fields[0].column, 2);
  EXPECT_EQ(info.fields[0].variable, buffer);
  ASSERT_TRUE(info.fields[0].behaviour.has_value());
  EXPECT_EQ(info.fields[0].behaviour->item, &ts_stock_display_field);
  ts_window_set_line(window, "ab", 0);
  ts_window_draw(window);
  // The brackets belong to the picture and show as written, while the data fills only the two #
  // positions. The picture is four wide, so the text after it starts at column 2 + 4 = 6.
  EXPECT_EQ(shown(), rows({"", "  (ab)<after"}));
}

TEST_F(MenuApiTest, AppendsCarryOnWhereThePreviousOneEnded) {
  TsMenu* menu = ts_menu_new();
  // Ends at column 3 + 2 = 5, where the field of the next append goes; that one ends at 6, where
  // "cd" starts.
  ASSERT_EQ(ts_menu_append(menu, "@p[1,3]ab"), 0);
  ASSERT_EQ(ts_menu_append(menu, "@f[#]", kNoVariable, kNoBehaviour), 0);
  ASSERT_EQ(ts_menu_append(menu, "cd"), 0);
  ts_menu_finish(menu);
  TsWindow* window = ts_window_new(menu);
  ts_window_set_line(window, "X", 0);
  ts_window_draw(window);
  EXPECT_EQ(shown(), rows({"", "   abXcd"}));
}

TEST_F(MenuApiTest, UnreadableDefinitionBreaksTheMenuAndNoWindowIsMade) {
  TsMenu* menu = ts_menu_new();
  ASSERT_EQ(ts_menu_append(menu, "fine %d", 1), 0);
  // Positions run up to 999, so this row is the first one refused.
  EXPECT_NE(ts_menu_append(menu, "@p[1000,0]"), 0);
  EXPECT_FALSE(last_definition_error().empty());
  // A later, readable append does not mend it.
  EXPECT_NE(ts_menu_append(menu, "fine"), 0);
  ts_menu_finish(menu);
  EXPECT_EQ(ts_window_new(menu), nullptr);
  EXPECT_EQ(live_menu_count(), 0u);  // released with the failed window
  EXPECT_EQ(open_window_count(), 0u);
}

TEST_F(MenuApiTest, MisusedMenusGiveNoWindowAndLeakNothing) {
  TsMenu* unfinished = ts_menu_new();
  ts_menu_append(unfinished, "x");
  EXPECT_EQ(ts_window_new(unfinished), nullptr);

  TsMenu* appended_after_finish = ts_menu_new();
  ts_menu_finish(appended_after_finish);
  // An empty finished menu does give a window, as the next test shows, so it is this late append
  // that spoils the menu.
  EXPECT_NE(ts_menu_append(appended_after_finish, "x"), 0);
  EXPECT_EQ(ts_window_new(appended_after_finish), nullptr);

  TsMenu* null_text = ts_menu_new();
  EXPECT_NE(ts_menu_append(null_text, nullptr), 0);
  ts_menu_finish(null_text);
  EXPECT_EQ(ts_window_new(null_text), nullptr);

  // None of the three became a window, yet each was released by the ts_window_new call that
  // refused it.
  EXPECT_EQ(live_menu_count(), 0u);
  EXPECT_EQ(open_window_count(), 0u);
}

TEST_F(MenuApiTest, AMenuHandedToAWindowIsNoLongerAMenu) {
  TsMenu* menu = ts_menu_new();
  ts_menu_finish(menu);
  TsWindow* window = ts_window_new(menu);
  ASSERT_NE(window, nullptr);
  // The count drops at the hand-over, not when the window closes: from here the window owns the
  // contents.
  EXPECT_EQ(live_menu_count(), 0u);
  EXPECT_NE(ts_menu_append(menu, "x"), 0);
  EXPECT_EQ(ts_window_new(menu), nullptr);  // not a second window over it
  EXPECT_EQ(open_window_count(), 1u);
  ts_window_close(window);
  EXPECT_EQ(open_window_count(), 0u);
}

TEST_F(MenuApiTest, ResetFreesWhatACallerLeftBehind) {
  // The handle is dropped on purpose, so reset has to find the menu by itself.
  ts_menu_new();
  window_from("x");
  ASSERT_EQ(live_menu_count(), 1u);
  ASSERT_EQ(open_window_count(), 1u);
  EXPECT_TRUE(reset());
  EXPECT_EQ(live_menu_count(), 0u);
  EXPECT_EQ(open_window_count(), 0u);
  ASSERT_NE(installed_headless(), nullptr);
  EXPECT_EQ(installed_headless()->size(), (ScreenSize{kDefaultRows, kDefaultCols}));
}

}  // namespace
}  // namespace host::screen::testing
