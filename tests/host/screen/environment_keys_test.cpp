// LABHOST_SCREEN_KEYS: the names it takes, and the keys a run over the
// default headless screen then reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/screen/environment_keys.h"
#include "host/screen/key_names.h"
#include "host/screen/screen_control.h"
#include "hostapi/text_screen.h"
#include "screen_testing/screen_hooks.h"

namespace {

using host::screen::keys_from_list;
using host::screen::kScreenKeysVariable;

// The C runtime of the Windows build has _putenv_s, where "" unsets.
void set_variable(const char* value) {
#if defined(_WIN32)
  _putenv_s(kScreenKeysVariable, value != nullptr ? value : "");
#else
  if (value != nullptr) {
    ::setenv(kScreenKeysVariable, value, 1);
  } else {
    ::unsetenv(kScreenKeysVariable);
  }
#endif
}

// Sets the variable for one test and takes it away again, with the screen.
class ScreenKeysEnvironment : public ::testing::Test {
 protected:
  void TearDown() override {
    set_variable(nullptr);
    host::screen::reset();
  }
  static void set_keys(const char* names) { set_variable(names); }
};

TEST(ScreenKeyNames, ReadsNamesAndSingleCharacters) {
  struct Case {
    const char* names;
    std::vector<TsKey> keys;
  };
  const Case cases[] = {
      {"", {}},
      {"Down Enter Esc Enter", {TS_KEY_DOWN, TS_KEY_ENTER, TS_KEY_ESCAPE, TS_KEY_ENTER}},
      {"  up\tPGDN\nsel2 ", {TS_KEY_UP, TS_KEY_PGDN, TS_KEY_SELECT2}},
      {"a Z 7", {'a', 'Z', '7'}},
  };
  for (const Case& c : cases) {
    std::string unknown;
    const auto keys = keys_from_list(c.names, unknown);
    ASSERT_TRUE(keys.has_value()) << c.names;
    EXPECT_EQ(*keys, c.keys) << c.names;
  }
}

TEST(ScreenKeyNames, RefusesAListWithANonKey) {
  for (const char* names : {"Down Escape", "Enter Tab2", "Down \x01"}) {
    std::string unknown;
    EXPECT_FALSE(keys_from_list(names, unknown).has_value()) << names;
    EXPECT_FALSE(unknown.empty()) << names;
  }
}

// A window of three lines run over the fresh screen: what its run answers.
std::int32_t run_three_lines() {
  TsMenu* menu = ts_menu_new();
  for (int line = 0; line < 3; ++line) {
    ts_menu_append(menu, "@p[%d,0]@f[####]", line, static_cast<void*>(nullptr),
                   static_cast<const TsFieldBehaviour*>(nullptr));
  }
  ts_menu_finish(menu);
  TsWindow* window = ts_window_new(menu);
  const std::int32_t answer = ts_window_run(window);
  ts_window_close(window);
  return answer;
}

TEST_F(ScreenKeysEnvironment, ARunReadsTheNamedKeysThenEndsAsWithEscape) {
  set_keys("Down Down Enter Down Enter");
  ASSERT_TRUE(host::screen::reset());
  EXPECT_EQ(run_three_lines(), 3);
  EXPECT_EQ(run_three_lines(), 2);
  EXPECT_EQ(run_three_lines(), 0);  // none left
}

TEST_F(ScreenKeysEnvironment, ANonKeyQueuesNone) {
  set_keys("Down Enter Bogus");
  ASSERT_TRUE(host::screen::reset());
  EXPECT_EQ(host::screen::installed_headless()->pending_input(), 0U);
  set_keys("Down Enter");
  ASSERT_TRUE(host::screen::reset());
  EXPECT_EQ(host::screen::installed_headless()->pending_input(), 2U);
}

}  // namespace
