// Whether a lookup's choice was remembered, as the desk learns it from the
// store across one lookup, and the message line it then shows.
#include "host/labdesk/remembering.h"

#include <gtest/gtest.h>

#include <string>

#include "host/store/shared_connection.h"
#include "host/store/store_config.h"
#include "hostapi/settings_store.h"

namespace labdesk {
namespace {

// A store whose every settings write fails: its database is not there.
class NoDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    host::store::StoreConfig config;
    config.database = "/nonexistent/labdesk-remembering/lab.db";
    config.trace_log = "/dev/null";
    host::store::configure(config);
  }
  void TearDown() override { host::store::configure({}); }
};

TEST_F(NoDatabase, ACheckSeesOnlyTheFailuresAfterItWasTaken) {
  const RememberingCheck before;
  ASSERT_NE(WriteSetting("L_samall:2F", "3"), 0);
  const RememberingCheck after;
  const auto failure = before.failure();
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->key, "L_samall:2F");
  EXPECT_NE(failure->reason.find("cannot open the database"), std::string::npos) << failure->reason;
  EXPECT_FALSE(after.failure().has_value());
}

TEST(NotRememberedMessage, SaysWhatWasChosenAndWhyWithinTheMessageLine) {
  struct Case {
    std::string reason;
    std::string expected;
  };
  const std::string long_reason(120, 'x');
  const Case cases[] = {
      {"database locked by another process for 250 ms",
       " Sample chosen, not remembered: database locked by another process for 250 ms "},
      {long_reason, " Sample chosen, not remembered: " + std::string(80 - 32, 'x')},
  };
  for (const Case& c : cases) {
    const std::string message = not_remembered_message("Sample", {"L_samall:2F", c.reason});
    EXPECT_EQ(message, c.expected);
    EXPECT_LE(message.size(), 80u) << "the message line is 80 columns";
  }
}

}  // namespace
}  // namespace labdesk
