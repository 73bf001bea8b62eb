// A store failure while the desk is on the screen lands on its message line,
// once; once the desk is gone, reports go back to standard error.
#include "host/labdesk/store_report_line.h"

#include <gtest/gtest.h>

#include <string>

#include "host/screen/screen_control.h"
#include "host/store/shared_connection.h"
#include "host/store/store_config.h"
#include "hostapi/sample_store.h"
#include "scratch_directory.h"
#include "screen_testing/screen_hooks.h"

namespace labdesk {
namespace {

TEST(StoreReportLine, ShowsAStoreFailureOnTheMessageLine) {
  host::screen::use_headless();
  const store_test::ScratchDirectory scratch;
  const auto missing_database = [&](const char* name) { return scratch.file(name); };
  const std::string path = missing_database("labdesk-no-such-database.db");
  host::store::StoreConfig config;
  config.database = path;
  config.trace_log = "";
  host::store::configure(config);
  {
    DeskScreen screen;
    ASSERT_TRUE(screen.ok());
    const StoreReportLine reports(screen);
    SampleStore* store = nullptr;
    EXPECT_NE(OpenSampleStore(&store), 0);
    EXPECT_EQ(screen.message(),
              " labstore: " + path + ": cannot open the database: unable to open database file ");
    screen.set_message("");
    EXPECT_NE(OpenSampleStore(&store), 0);
    EXPECT_EQ(screen.message(), "") << "the same failure is reported once";
  }
  // The listener is gone with the desk: this one goes to standard error.
  config.database = missing_database("labdesk-another-missing-database.db");
  host::store::configure(config);
  testing::internal::CaptureStderr();
  SampleStore* store = nullptr;
  EXPECT_NE(OpenSampleStore(&store), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("labstore: " + config.database),
            std::string::npos);
  host::store::configure({});
  host::screen::reset();
}

}  // namespace
}  // namespace labdesk
