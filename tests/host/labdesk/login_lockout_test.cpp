// The login's lock over a real setting table and a clock the test turns:
// three failures in a row lock the context, the delays grow and end, a
// success resets the count, and a new desk on the same context sees it all.
#include "host/labdesk/login_lockout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host/store/sqlite/sqlite_connection.h"
#include "labhost/configured_store.h"
#include "temp_database.h"

namespace labdesk {
namespace {

constexpr std::uint32_t kContext = 0x1A2B3C4D;
constexpr std::int64_t kStart = 1'800'000'000;

class LoginLockoutTest : public ::testing::Test {
 protected:
  // A desk started anew on `context`: its own object, the same file.
  LoginLockout desk(std::uint32_t context = kContext) {
    return LoginLockout(settings_, context, [this] { return now_; });
  }
  void fail_times(LoginLockout& lockout, int times) {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(lockout.begin_attempt()) << "attempt " << i + 1;
  }

  store_test::TempDatabase database_;
  host::store::StoreSettings settings_;  // of database_, configured first
  std::int64_t now_ = kStart;
};

TEST(LockSeconds, NoneBeforeTheThirdFailureThenDoublingUpToAQuarterHour) {
  const std::pair<int, std::int64_t> cases[] = {{0, 0},   {1, 0},   {2, 0},        {3, 30},
                                                {4, 60},  {5, 120}, {6, 240},      {7, 480},
                                                {8, 900}, {9, 900}, {1000000, 900}};
  for (const auto& [failures, seconds] : cases) {
    EXPECT_EQ(lock_seconds(failures), seconds) << failures << " failures";
  }
}

TEST(LockoutText, ReadsBackWhatItWritesAndNothingElse) {
  const LockoutRecord record = parse_lockout(lockout_text({4, kStart + 60}));
  EXPECT_EQ(record.failures, 4);
  EXPECT_EQ(record.locked_until, kStart + 60);
  for (const char* text :
       {"", "3", "3 ", " 3 100", "3 100 ", "3,100", "x 100", "-1 100", "3 1e9"}) {
    const LockoutRecord read = parse_lockout(text);
    EXPECT_EQ(read.failures, 0) << '"' << text << '"';
    EXPECT_EQ(read.locked_until, 0) << '"' << text << '"';
  }
}

TEST_F(LoginLockoutTest, TheThirdFailureLocksAndTheDelaysGrow) {
  LoginLockout lockout = desk();
  fail_times(lockout, 2);
  EXPECT_EQ(lockout.locked_for(), 0) << "two failures lock nothing";
  fail_times(lockout, 1);
  EXPECT_EQ(lockout.locked_for(), 30);

  now_ += 29;
  EXPECT_EQ(lockout.locked_for(), 1);
  EXPECT_FALSE(lockout.begin_attempt()) << "no attempt while locked";
  now_ += 1;
  EXPECT_EQ(lockout.locked_for(), 0) << "the lock ends, the count stays";
  fail_times(lockout, 1);
  EXPECT_EQ(lockout.locked_for(), 60) << "attempts while locked were not counted";
  now_ += 60;
  fail_times(lockout, 1);
  EXPECT_EQ(lockout.locked_for(), 120);
}

TEST_F(LoginLockoutTest, ASuccessStartsTheCountAgain) {
  LoginLockout lockout = desk();
  fail_times(lockout, 2);
  lockout.succeeded();
  fail_times(lockout, 2);
  EXPECT_EQ(lockout.locked_for(), 0);
  fail_times(lockout, 1);
  EXPECT_EQ(lockout.locked_for(), 30);
  // The third attempt is counted before its password is checked; a right
  // one then clears the lock it set.
  lockout.succeeded();
  EXPECT_EQ(lockout.locked_for(), 0);
}

TEST_F(LoginLockoutTest, ADeskStartedAgainOnTheContextIsStillLockedAndOthersAreNot) {
  {
    LoginLockout first = desk();
    fail_times(first, 3);
  }
  now_ += 10;
  LoginLockout again = desk();
  EXPECT_EQ(again.locked_for(), 20);
  EXPECT_FALSE(again.begin_attempt());
  EXPECT_EQ(desk(0x1A2B3C4E).locked_for(), 0) << "another terminal's context";
  EXPECT_EQ(again.key(), "labdesk.login:1A2B3C4D");
}

TEST_F(LoginLockoutTest, AClockSetBackDoesNotLockForLongerThanTheCountGives) {
  LoginLockout lockout = desk();
  fail_times(lockout, 3);
  now_ -= 365 * 24 * 3600;
  EXPECT_EQ(lockout.locked_for(), 30);
  database_.exec("UPDATE setting SET value = 'garbage' WHERE key = 'labdesk.login:1A2B3C4D'");
  EXPECT_EQ(lockout.locked_for(), 0) << "a value that does not read counts as no failures";
}

}  // namespace
}  // namespace labdesk
