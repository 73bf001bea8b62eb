// Set-up and tear-down of the integration tests.
#include "integration_test.h"

#include <sstream>

#include "hostapi/settings_store.h"

namespace integration {

// Builds the world every test here runs in and takes it down again in reverse. SetUp resets the
// screen and installs the headless driver before the host window is drawn, so that window is drawn
// on the driver the tests later read. The helpers then read results back from that screen, that
// window and the settings store.
TsWindow* open_host_window(fixture::HostRecords& records) {
  TsMenu* menu = ts_menu_new();
  ts_menu_append(menu, "@p[0,0]Lab desk");
  ts_menu_finish(menu);
  TsWindow* window = ts_window_new(menu);
  ts_window_attach(window, &ts_stock_frame);
  ts_window_set_width(window, 78);
  ts_window_draw(window);
  records.set_message_window(window);
  records.set_alert(2, true, 440);
  return window;
}

void IntegrationTest::SetUp() {
  ASSERT_TRUE(host::screen::reset());
  screen_ = &host::screen::use_headless();
  database_ = std::make_unique<store_test::TempDatabase>();
  host_window_ = open_host_window(records_);
}

void IntegrationTest::TearDown() {
  ts_window_close(host_window_);
  // Counted after the host window is closed, so anything left was opened by a lookup.
  EXPECT_EQ(host::screen::open_window_count(), 0u) << "a window was left open";
  database_.reset();
  host::screen::reset();
}

std::vector<std::string> IntegrationTest::rows_at_last_wait() const {
  std::vector<std::string> rows;
  std::istringstream text(screen_->last_wait_text());
  for (std::string row; std::getline(text, row);) rows.push_back(row);
  return rows;
}

std::string IntegrationTest::prompt() const {
  return host::screen::window_info(host_window_).prompt;
}

std::string IntegrationTest::setting(const std::string& key) const {
  char value[SETTINGS_VALUE_CAPACITY] = "";
  // A failed read and a stored empty value both give "".
  return ReadSetting(key.c_str(), value) == 0 ? value : "";
}

}  // namespace integration
