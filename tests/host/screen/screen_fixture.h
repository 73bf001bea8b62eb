// A fresh, small headless screen for every test, with helpers to build
// windows and to state a whole expected screen as its rows.
#ifndef TESTS_HOST_SCREEN_SCREEN_FIXTURE_H
#define TESTS_HOST_SCREEN_SCREEN_FIXTURE_H

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "host/screen/headless_driver.h"
#include "host/screen/screen_control.h"
#include "hostapi/text_screen.h"
#include "screen_testing/screen_hooks.h"

namespace host::screen::testing {

// Typed nulls for a field's two arguments, as a C caller passes them.
inline void* const kNoVariable = nullptr;
inline const TsFieldBehaviour* const kNoBehaviour = nullptr;

class ScreenTest : public ::testing::Test {
 protected:
  // Small, so whole-screen expectations stay short.
  static constexpr int kRows = 8;
  static constexpr int kCols = 30;

  void SetUp() override {
    ASSERT_TRUE(reset());
    screen_ = &use_headless(kRows, kCols);
  }
  void TearDown() override { reset(); }

  void use_screen(int rows, int cols) { screen_ = &use_headless(rows, cols); }
  HeadlessDriver& screen() { return *screen_; }

  // Updates the screen and answers its text.
  std::string shown() {
    ts_screen_update();
    return screen_->text();
  }

  // The text of the whole screen: these rows, then blank ones.
  std::string rows(std::initializer_list<std::string_view> given) const {
    std::string text;
    int count = 0;
    for (std::string_view row : given) {
      if (count++ > 0) text += '\n';
      text += row;
    }
    for (; count < screen_->size().rows; ++count) {
      if (count > 0) text += '\n';
    }
    return text;
  }

  // A window over a one-append menu; fails the test if the text is unreadable.
  template <typename... Args>
  static TsWindow* window_from(const char* format, Args... args) {
    TsMenu* menu = ts_menu_new();
    EXPECT_EQ(ts_menu_append(menu, format, args...), 0) << last_definition_error();
    ts_menu_finish(menu);
    TsWindow* window = ts_window_new(menu);
    EXPECT_NE(window, nullptr);
    return window;
  }

  // Three lines "one", "two", "six" under each other, in three-wide fields.
  static TsWindow* three_lines() {
    TsWindow* window =
        window_from("@p[0,0]@f[###]@p[1,0]@f[###]@p[2,0]@f[###]", kNoVariable, kNoBehaviour,
                    kNoVariable, kNoBehaviour, kNoVariable, kNoBehaviour);
    ts_window_set_line(window, "one", 0);
    ts_window_set_line(window, "two", 1);
    ts_window_set_line(window, "six", 2);
    return window;
  }

 private:
  HeadlessDriver* screen_ = nullptr;
};

}  // namespace host::screen::testing

#endif
