// The base of the integration tests: a small database of the test's own as
// the stand-in host's, a fresh headless screen, and a caller context whose
// messages go to a host window.
#ifndef TESTS_INTEGRATION_INTEGRATION_TEST_H
#define TESTS_INTEGRATION_INTEGRATION_TEST_H

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "fixture/host_records.h"
#include "host/screen/screen_control.h"
#include "screen_testing/screen_hooks.h"
#include "temp_database.h"

namespace integration {

// The host's own window, drawn as a desk draws it, carrying the lookups'
// messages and tones through `records`.
TsWindow* open_host_window(fixture::HostRecords& records);

class IntegrationTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  host::screen::HeadlessDriver& screen() { return *screen_; }
  void press(std::initializer_list<TsKey> keys) { screen_->push_keys(keys); }
  std::vector<std::string> rows_at_last_wait() const;
  std::string prompt() const;
  // A setting as the stand-in stores it ("" when there is none).
  std::string setting(const std::string& key) const;

  std::unique_ptr<store_test::TempDatabase> database_;
  fixture::HostRecords records_;

 private:
  host::screen::HeadlessDriver* screen_ = nullptr;
  TsWindow* host_window_ = nullptr;
};

}  // namespace integration

#endif
