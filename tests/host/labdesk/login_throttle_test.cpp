// The login's throttle per technician code as the configured store keeps it
// (login_throttle, on a file in this process, on a server in its
// login_check): a row of any content is read soundly, unknown codes are
// throttled as known ones and leave no lasting row, a success clears the
// code's row, and login_begin answers an unknown code as a known one.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "host/credentials/password_hash.h"
#include "host/store/records/technician_login.h"
#include "host/store/shared_connection.h"
#include "labhost/configured_store.h"
#include "temp_database.h"
#include "test_backend.h"

namespace {

using host::store::check_technician_password;
using host::store::PasswordVerdict;

constexpr const char* kPassword = "Correct horse 7";

// Seconds since 1970 as the store reads them: time() may read a coarser
// clock, a second behind at a second's edge.
std::int64_t now_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

class LoginThrottle : public ::testing::Test {
 protected:
  void SetUp() override {
    // The minimum cost: every check costs nothing.
    const auto hash = host::store::hash_password(kPassword, host::store::HashCost::kTestMinimum);
    ASSERT_TRUE(hash);
    hash_ = *hash;
    database_.exec(
        "INSERT INTO passwds (tech_code, name, flags, password_hash) VALUES"
        " ('ANNA', 'Anna Schulz', 0, '" +
        hash_ + "'), ('BEN1', 'Ben Lee', 0, NULL);");
  }

  // The code's row as (failures, next_check), none when it has none.
  std::optional<std::pair<std::string, std::string>> row(const std::string& code) const {
    const store_test::Rows found = database_.rows(
        "SELECT failures, next_check FROM login_throttle WHERE tech_code = '" + code + "'");
    if (found.empty()) return std::nullopt;
    return std::make_pair(found[0][0].value_or(""), found[0][1].value_or(""));
  }

  store_test::TempDatabase database_;
  std::string hash_;
};

TEST_F(LoginThrottle, ARowOfAnyContentIsReadSoundly) {
  const std::int64_t now = now_seconds();
  const auto at = [&](std::int64_t seconds) { return std::to_string(now + seconds); };
  struct Case {
    const char* name;
    std::string failures;    // SQL; "" for no row at all
    std::string next_check;  // SQL
    bool held_back;          // the wrong password is not even checked
    std::int64_t wait;       // held back: the wait told; checked: the wait the failure sets
    std::string failures_after;
  };
  std::vector<Case> cases = {
      {"no row", "", "", false, 0, "1"},
      {"two failures, no wait", "2", at(-10), false, 0, "3"},
      {"three failures ending a day ahead, which three do not allow", "3", at(86400), false, 2,
       "4"},
      {"three failures ending at the least 64-bit number, long past", "3", "-9223372036854775808",
       false, 0, "1"},
      {"four failures, two seconds to go", "4", at(2), true, 2, "4"},
      {"four failures ending an hour ahead", "4", at(3600), false, 4, "5"},
      {"nine failures, a minute to go", "9", at(60), true, 60, "9"},
      {"the most failures, a minute to go", "9223372036854775807", at(60), true, 60,
       "9223372036854775807"},
      {"the most failures ending at the end of time", "9223372036854775807", "9223372036854775807",
       false, 60, "9223372036854775807"},
      {"a negative count", "-5", at(60), false, 0, "1"},
      {"failures whose wait ended two hours ago", "12", at(-7200), false, 0, "1"},
  };
  if (!store_test::on_postgresql()) {
    // A file keeps any value in an INTEGER column; a server's BIGINT cannot.
    cases.push_back({"a row that reads as no numbers", "'junk'", "'x'", false, 0, "1"});
    cases.push_back({"a fraction", "4.5", at(2), false, 0, "1"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    database_.exec("DELETE FROM login_throttle");
    if (!c.failures.empty()) {
      database_.exec(
          "INSERT INTO login_throttle (tech_code, failures, next_check) VALUES ('ANNA', " +
          c.failures + ", " + c.next_check + ")");
    }
    const auto checked = check_technician_password("ANNA", "a wrong one");
    const std::int64_t after = now_seconds();
    EXPECT_EQ(checked.verdict,
              c.held_back ? PasswordVerdict::kThrottled : PasswordVerdict::kRefused);
    if (c.held_back) {
      // The seconds left count down while the test runs.
      EXPECT_LE(checked.wait_seconds, c.wait);
      EXPECT_GE(checked.wait_seconds, c.wait - 2 - (after - now));
    }
    const auto kept = row("ANNA");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->first, c.failures_after);
    if (!c.held_back) {
      const std::int64_t next = std::stoll(kept->second);
      EXPECT_GE(next, now + c.wait);
      EXPECT_LE(next, after + c.wait);
    }
  }
  // And the right password, after a wait the row cannot stretch.
  database_.exec("UPDATE login_throttle SET failures = 3, next_check = " + at(86400));
  EXPECT_EQ(check_technician_password("ANNA", kPassword).verdict, PasswordVerdict::kLoggedIn);
  EXPECT_EQ(row("ANNA"), std::nullopt) << "a success clears the code's row";
}

TEST_F(LoginThrottle, UnknownCodesAreThrottledAsKnownOnesAndLeaveNoLastingRow) {
  // In this process one check follows another within a few milliseconds,
  // well inside the first wait.
  for (const char* code : {"ANNA", "ZZZZ"}) {
    SCOPED_TRACE(code);
    for (int failure = 1; failure <= 4; ++failure) {
      const auto checked = check_technician_password(code, "a wrong one");
      EXPECT_EQ(checked.verdict, PasswordVerdict::kRefused) << "failure " << failure;
    }
    const auto held = check_technician_password(code, kPassword);
    EXPECT_EQ(held.verdict, PasswordVerdict::kThrottled);
    EXPECT_GT(held.wait_seconds, 0);
    EXPECT_EQ(row(code)->first, "4") << "a held-back attempt is not counted";
  }
  // Long past its wait, a row goes at the next check of any other code.
  database_.exec("UPDATE login_throttle SET next_check = " + std::to_string(now_seconds() - 3601));
  EXPECT_EQ(check_technician_password("YYYY", "a guess").verdict, PasswordVerdict::kRefused);
  EXPECT_EQ(row("ZZZZ"), std::nullopt);
  EXPECT_EQ(row("ANNA"), std::nullopt);
  EXPECT_EQ(row("YYYY")->first, "1");
}

TEST_F(LoginThrottle, AnUnknownCodeBeginsAsAKnownOneDoes) {
  using host::store::technician_password_need;
  EXPECT_EQ(technician_password_need("ANNA"), host::store::PasswordNeed::kPassword);
  EXPECT_EQ(technician_password_need("ZZZZ"), host::store::PasswordNeed::kPassword);
  EXPECT_EQ(technician_password_need("BEN1"), host::store::PasswordNeed::kNoPassword);

  const host::store::LoginCrypto crypto{host::store::fake_salt, host::store::same_text};
  host::store::Connection& store = host::store::shared_connection();
  const auto setting = [&](const char* code) {
    const host::store::LoginStart start = host::store::begin_login(store, code, crypto);
    EXPECT_TRUE(start.needs_password) << code;
    return start.setting;
  };
  EXPECT_EQ(setting("ANNA"), hash_.substr(0, hash_.rfind('$'))) << "the hash without its digest";
  const std::string unknown = setting("ZZZZ");
  EXPECT_EQ(unknown, setting("ZZZZ")) << "the same salt at every call";
  EXPECT_NE(unknown, setting("YYYY"));
  // The store's cost, a salt of a real one's length: the form tells nothing.
  const std::string cost = "$argon2id$v=19$m=8,t=1,p=1$";
  EXPECT_EQ(unknown.substr(0, cost.size()), cost) << unknown;
  EXPECT_EQ(unknown.size(), setting("ANNA").size()) << unknown;
  EXPECT_EQ(host::store::hash_with_setting(kPassword, setting("ANNA")), hash_)
      << "the candidate is the stored text for the right password";
}

}  // namespace
