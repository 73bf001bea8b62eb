// The server goes away while a lookup's list is open over a store on it:
// the move that needs it finds nothing, the store reports why once in its
// trace log, the list stays as it was drawn, and the lookup returns as a
// failing host makes it return; nothing crashes or waits.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "action_driver.h"
#include "fixture/host_records.h"
#include "host/screen/screen_control.h"
#include "host/store/postgresql/schema.h"
#include "host/store/postgresql/uri_redaction.h"
#include "host/store/shared_connection.h"
#include "host/store/store_config.h"
#include "integration_test.h"
#include "lablookup.h"
#include "own_cluster.h"
#include "pg_connection.h"
#include "screen_testing/screen_hooks.h"
#include "shared_cluster.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSamples = 30;

// The sample IDs a screen shows, top to bottom.
std::vector<std::string> ids_on(const std::string& screen) {
  static const std::regex id("S2600000[0-9]{2}");
  std::vector<std::string> ids;
  for (std::sregex_iterator at(screen.begin(), screen.end(), id), end; at != end; ++at) {
    ids.push_back(at->str());
  }
  return ids;
}

std::string sample_id(int unique) {
  char id[16];
  std::snprintf(id, sizeof id, "S2600000%02d", unique);
  return id;
}

class ServerGoneMidLookup : public pgtest::PostgresqlTest {
 protected:
  void SetUp() override {
    pgtest::PostgresqlTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::string folder = (fs::temp_directory_path() / "server-gone-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    directory_ = folder;
    cluster_ = std::make_unique<pgtest::OwnCluster>();
    pgtest::Connection admin(cluster_->uri());
    admin.exec(host::store::postgresql::create_schema_script());
    std::ostringstream data;
    data << "INSERT INTO id_format (kind, width, justification) VALUES ('sample', 10, 3);"
            "INSERT INTO patient (unique_id, pid, last_name) VALUES (1, '00000001', 'Smith');";
    for (int unique = 1; unique <= kSamples; ++unique) {
      data << "INSERT INTO sample (unique_id, sample_id, patient_unique, sample_date, state)"
              " VALUES ("
           << unique << ", '" << sample_id(unique) << "', 1, " << 20260100 + unique << ", 0);";
    }
    admin.exec(data.str());

    ASSERT_TRUE(host::screen::reset());
    host::store::StoreConfig config;
    config.database = cluster_->uri();
    config.context = 0x2F;
    config.trace_log = (directory_ / "trace.log").string();
    host::store::configure(config);
  }
  void TearDown() override {
    if (host_window_ != nullptr) ts_window_close(host_window_);
    EXPECT_EQ(host::screen::open_window_count(), 0u) << "a window was left open";
    host::store::configure({});
    host::store::close_shared_connection();
    host::screen::reset();
    cluster_.reset();
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
  }

  // A screen that stops the server just before key `at`, and the host's
  // window on it.
  void stop_before_key(std::size_t at) {
    auto driver = std::make_unique<integration::ActionDriver>(at, [this] { cluster_->stop(); });
    driver_ = driver.get();
    host::screen::install_driver(std::move(driver));
    host_window_ = integration::open_host_window(records_);
  }

  std::string trace_log() const {
    std::ifstream in(directory_ / "trace.log");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path directory_;
  std::unique_ptr<pgtest::OwnCluster> cluster_;
  fixture::HostRecords records_;
  integration::ActionDriver* driver_ = nullptr;
  TsWindow* host_window_ = nullptr;
};

// The list opens on the last sample, S260000030, at the bottom of a window
// of S260000011 .. 30. The server stops before the first key.
struct MoveCase {
  const char* name;
  TsKey move;
  uint32_t chosen;  // the line the cursor is on after the move that failed
};

void PrintTo(const MoveCase& c, std::ostream* out) {
  *out << c.name;
}

class ServerGoneBeforeAMove : public ServerGoneMidLookup,
                              public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ServerGoneBeforeAMove, TheListStaysTheChoiceStandsAndTheStoreSaysWhy) {
  const MoveCase& c = GetParam();
  stop_before_key(0);
  driver_->press({c.move, TS_KEY_ENTER});
  testing::internal::CaptureStderr();
  const uint32_t chosen = lookup_sample(records_.get(), 0, nullptr, 0, 0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(cluster_->running());

  EXPECT_EQ(chosen, c.chosen) << "the line under the cursor, found or not";
  ASSERT_EQ(driver_->waits().size(), 2u);
  std::vector<std::string> drawn;
  for (int unique = kSamples - 19; unique <= kSamples; ++unique) drawn.push_back(sample_id(unique));
  EXPECT_EQ(ids_on(driver_->waits()[0]), drawn);
  EXPECT_EQ(ids_on(driver_->waits()[1]), drawn) << "nothing the move could not read";

  // Every report is one line in the trace log, naming the store; none
  // reaches the terminal the host draws on.
  EXPECT_EQ(said, "");
  const std::string shown = host::store::postgresql::uri_without_password(cluster_->uri());
  std::istringstream log(trace_log());
  std::vector<std::string> reports;
  for (std::string line; std::getline(log, line);) reports.push_back(line);
  ASSERT_FALSE(reports.empty());
  for (const std::string& report : reports) {
    EXPECT_TRUE(report.starts_with("labstore: " + shown + ": ")) << report;
    EXPECT_EQ(report.find("\\x0a"), std::string::npos) << "a reason of one line: " << report;
  }
  EXPECT_NE(reports.front().find("server closed the connection unexpectedly"), std::string::npos)
      << reports.front();
  // The chosen sample is not found again: it is not remembered, so no
  // settings write is tried.
  for (const std::string& report : reports) {
    EXPECT_EQ(report.find("cannot write the setting"), std::string::npos) << report;
  }

  // The next lookup finds no store to open: nothing chosen, no list drawn.
  driver_->forget_waits();
  driver_->press({TS_KEY_ENTER});
  EXPECT_EQ(lookup_sample(records_.get(), 0, nullptr, 0, 0), 0u);
  EXPECT_TRUE(driver_->waits().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Moves, ServerGoneBeforeAMove,
    ::testing::Values(MoveCase{"PageDownPutsTheCursorOnTop", TS_KEY_PGDN, kSamples - 19},
                      MoveCase{"DownStaysOnTheLastLine", TS_KEY_DOWN, kSamples},
                      MoveCase{"UpMovesWithinTheWindow", TS_KEY_UP, kSamples - 1}),
    [](const ::testing::TestParamInfo<MoveCase>& case_info) {
      return std::string(case_info.param.name);
    });

}  // namespace
