// The call observer: it sees every C call by name, and can make the calls
// that may fail fail the documented way without leaking anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_fixture.h"

namespace host::screen::testing {
namespace {

// The names seen, and the one operation to fail.
struct ObserverLog {
  // Names in the order the calls were reported, repeats kept.
  std::vector<std::string> calls;
  std::string fail;
};

// At namespace scope because logging_observer is a plain function given only the operation's name,
// so it has nowhere else to keep its log.
ObserverLog observed;

// Logs the name before answering, so a call made to fail is still recorded. True asks the call to
// fail.
bool logging_observer(const char* operation) {
  observed.calls.emplace_back(operation);
  return observed.fail == operation;
}

class CallObserverTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The log outlives each test, so it is emptied before the observer goes in; a name left in
    // fail would otherwise break the next test's calls.
    observed = ObserverLog{};
    set_call_observer(logging_observer);
  }
};

TEST_F(CallObserverTest, SeesEveryCallByItsName) {
  TsMenu* menu = ts_menu_new();
  ts_menu_append(menu, "@f[#]", kNoVariable, kNoBehaviour);
  ts_menu_finish(menu);
  TsWindow* window = ts_window_new(menu);
  ts_window_set_line(window, "x", 0);
  ts_window_line(window, 0);
  ts_window_draw(window);
  ts_screen_update();
  ts_key_char(TS_KEY_ENTER);
  ts_tone(1, 1);
  ts_window_close(nullptr);  // reported even when the handle is bad
  ts_window_close(window);
  // The whole list is compared, so a call that reported others made inside it, such as a draw,
  // would show up as extra names.
  EXPECT_EQ(observed.calls,
            (std::vector<std::string>{"ts_menu_new", "ts_menu_append", "ts_menu_finish",
                                      "ts_window_new", "ts_window_set_line", "ts_window_line",
                                      "ts_window_draw", "ts_screen_update", "ts_key_char",
                                      "ts_tone", "ts_window_close", "ts_window_close"}));
}

TEST_F(CallObserverTest, RunReportsTheCallsItsHandlerMakes) {
  TsWindow* window = three_lines();
  ts_window_set_key_handler(window, [](TsWindow* self, TsKey) -> std::int32_t {
    ts_window_end_run(self);
    return 1;
  });
  // Drops the names logged while the window and its handler were set up. What remains shows that
  // the run is reported on entry, ahead of the calls its handler makes.
  observed.calls.clear();
  screen().push_key('x');
  ts_window_run(window);
  EXPECT_EQ(observed.calls, (std::vector<std::string>{"ts_window_run", "ts_window_end_run"}));
}

TEST_F(CallObserverTest, FailedMenuNewGivesNull) {
  observed.fail = "ts_menu_new";
  EXPECT_EQ(ts_menu_new(), nullptr);
  EXPECT_EQ(live_menu_count(), 0u);
}

TEST_F(CallObserverTest, FailedAppendBreaksTheMenuSoNoWindowIsMade) {
  TsMenu* menu = ts_menu_new();
  observed.fail = "ts_menu_append";
  EXPECT_NE(ts_menu_append(menu, "fine"), 0);
  observed.fail.clear();
  // The observer no longer asks for a failure here, so this refusal comes from the menu itself.
  EXPECT_NE(ts_menu_append(menu, "fine"), 0);  // stays broken
  ts_menu_finish(menu);
  EXPECT_EQ(ts_window_new(menu), nullptr);
  // ts_window_new released the broken menu although it made no window, so the caller has nothing
  // left to free.
  EXPECT_EQ(live_menu_count(), 0u);
  EXPECT_EQ(open_window_count(), 0u);
}

TEST_F(CallObserverTest, FailedWindowNewGivesNullAndReleasesTheMenu) {
  TsMenu* menu = ts_menu_new();
  ts_menu_append(menu, "fine");
  ts_menu_finish(menu);
  // Set only once the menu is complete, so that the failure falls on the window and the menu's
  // release can be seen.
  observed.fail = "ts_window_new";
  EXPECT_EQ(ts_window_new(menu), nullptr);
  EXPECT_EQ(live_menu_count(), 0u);
  EXPECT_EQ(open_window_count(), 0u);
}

TEST_F(CallObserverTest, FailedLimitLeavesEveryLineVisible) {
  TsWindow* window = three_lines();
  observed.fail = "ts_window_limit_lines";
  ts_window_limit_lines(window, 1);
  // The failure shows only in its effect: a limit that took hold would leave 1 line visible, not
  // 3.
  EXPECT_EQ(window_info(window).visible_lines, 3);
}

// A true answer for these names must change neither the picture drawn nor the line text read back.
TEST_F(CallObserverTest, OtherCallsIgnoreTheAnswer) {
  TsWindow* window = three_lines();
  for (const char* operation : {"ts_window_draw", "ts_screen_update", "ts_window_line"}) {
    observed.fail = operation;
    ts_window_draw(window);
    EXPECT_EQ(shown(), rows({
                           "one",
                           "two",
                           "six",
                       }))
        << operation;
    EXPECT_STREQ(ts_window_line(window, 1), "two") << operation;
  }
}

TEST_F(CallObserverTest, ResetRemovesTheObserver) {
  ASSERT_TRUE(reset());
  observed.fail = "ts_menu_new";
  EXPECT_NE(ts_menu_new(), nullptr);
  // Still empty after ts_menu_new, so the observer was not even asked; the menu did not just
  // survive its answer.
  EXPECT_TRUE(observed.calls.empty());
}

}  // namespace
}  // namespace host::screen::testing
