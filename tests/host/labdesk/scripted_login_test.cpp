// The scripted mode's login through the built program: a technician with a
// password needs it on standard input, refusals do not tell a wrong code
// from a wrong password, and three failures lock the context for later runs.
#include <gtest/gtest.h>

#include <cstdio>

#include <memory>
#include <string>
#include <vector>

#include "host/credentials/password_hash.h"
#include "labdesk_run.h"
#include "temp_database.h"

namespace {

using test_support::ProgramOutcome;

constexpr const char* kPassword = "Correct horse 7";
constexpr const char* kRefused = "labdesk: Unknown code or wrong password\n";

class ScriptedLogin : public ::testing::Test {
 protected:
  void SetUp() override {
    database_ = std::make_unique<store_test::TempDatabase>();
    // Hashed at the minimum cost: the check costs nothing, under memcheck too.
    const auto hash = host::store::hash_password(kPassword, host::store::HashCost::kTestMinimum);
    ASSERT_TRUE(hash);
    database_->exec(
        "INSERT INTO patient (unique_id, pid, last_name) VALUES (1, '00004711', 'Example');"
        "INSERT INTO passwds (tech_code, name, flags, password_hash) VALUES"
        " ('ANNA', 'Anna Schulz', 536870912, '" +
        *hash + "'), ('BEN1', 'Ben Lee', 0, NULL);");
  }

  // The patient-name lookup as `tech` in `context`, `input` on standard input.
  ProgramOutcome login(const std::string& context, const std::string& tech,
                       const std::string& input, bool password_stdin = true) const {
    std::vector<std::string> arguments = {"lookup",          "patient-name", "--db",
                                          database_->path(), "--context",    context,
                                          "--tech",          tech,           "--screen"};
    if (password_stdin) arguments.push_back("--password-stdin");
    return labdesk_test::run_labdesk(database_->directory() / "data", arguments, input);
  }

  std::unique_ptr<store_test::TempDatabase> database_;
};

TEST_F(ScriptedLogin, APasswordIsNeededAndChecked) {
  struct Case {
    const char* name;
    const char* tech;
    std::string input;
    bool password_stdin;
    int status;
    const char* err;  // a part of standard error; "" for none at all
  };
  const Case cases[] = {
      {"right password", "ANNA", std::string(kPassword) + "\n", true, 0, ""},
      {"the last line without its newline", "ANNA", kPassword, true, 0, ""},
      {"no --password-stdin", "ANNA", "", false, 2,
       "--tech ANNA: the technician has a password; give it on standard input with "
       "--password-stdin"},
      {"wrong password", "ANNA", "correct horse 7\n", true, 2, kRefused},
      {"the password and more on its line", "ANNA", std::string(kPassword) + " \n", true, 2,
       kRefused},
      {"nothing on standard input", "ANNA", "", true, 2,
       "--password-stdin: standard input holds no line"},
      {"unknown code", "ZZZZ", std::string(kPassword) + "\n", true, 2, kRefused},
      {"no password set: the code is enough", "BEN1", "", false, 0, ""},
  };
  for (const Case& c : cases) {
    // A context each, so that the failures do not add up to a lock.
    static int context = 0x100;
    const ProgramOutcome run = login(std::to_string(++context), c.tech, c.input, c.password_stdin);
    EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
    if (std::string(c.err).empty()) {
      EXPECT_EQ(run.err, "") << c.name;
    } else {
      EXPECT_NE(run.err.find(c.err), std::string::npos) << c.name << ": " << run.err;
    }
    EXPECT_EQ(run.status == 0, run.shows("< Select Patient >")) << c.name << ": " << run.out;
    EXPECT_EQ(run.err.find("orse"), std::string::npos) << c.name << ": no part of a password";
  }
}

TEST_F(ScriptedLogin, AWrongCodeAndAWrongPasswordReadTheSame) {
  const ProgramOutcome wrong_code = login("201", "ZZZZ", std::string(kPassword) + "\n");
  const ProgramOutcome wrong_password = login("202", "ANNA", "guess\n");
  EXPECT_EQ(wrong_code.status, 2);
  EXPECT_EQ(wrong_code.err, wrong_password.err);
  EXPECT_EQ(wrong_code.out, wrong_password.out);
}

TEST_F(ScriptedLogin, ThreeFailuresLockTheContextForTheRunsAfter) {
  const std::string right = std::string(kPassword) + "\n";
  EXPECT_EQ(login("301", "ANNA", "guess 1\n").err, kRefused);
  EXPECT_EQ(login("301", "ZZZZ", "guess 2\n").err, kRefused) << "an unknown code counts as well";
  const ProgramOutcome third = login("301", "ANNA", "guess 3\n");
  EXPECT_EQ(third.status, 2);
  // The seconds left count down on the wall clock while the runs start; the
  // delay itself is pinned with a fake clock in LoginLockoutTest.
  int seconds = 0;
  EXPECT_EQ(
      std::sscanf(third.err.c_str(), "labdesk: Too many failed logins: locked for %d s", &seconds),
      1)
      << third.err;
  EXPECT_TRUE(seconds >= 1 && seconds <= 30) << third.err;

  // Each a run of its own: the count is the file's, not the process's.
  const ProgramOutcome locked = login("301", "ANNA", right);
  EXPECT_EQ(locked.status, 2);
  EXPECT_NE(locked.err.find("labdesk: Too many failed logins: locked for "), std::string::npos)
      << "the right password is not even checked: " << locked.err;
  EXPECT_EQ(login("301", "BEN1", "", false).status, 2) << "nobody logs in at a locked terminal";
  EXPECT_EQ(login("302", "ANNA", right).status, 0) << "another context is not locked";
}

TEST_F(ScriptedLogin, ASuccessStartsTheCountAgain) {
  const std::string right = std::string(kPassword) + "\n";
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(login("401", "ANNA", "guess\n").status, 2);
    EXPECT_EQ(login("401", "ANNA", "guess\n").status, 2);
    const ProgramOutcome run = login("401", "ANNA", right);
    EXPECT_EQ(run.status, 0) << "round " << round << ": " << run.err;
  }
}

// Four blanks are the library's "no technician", who sees every confidential
// procedure where no site decides: on a store where a technician has a
// password it runs only when the owner has switched it on.
TEST_F(ScriptedLogin, NoTechnicianIsRefusedWhereATechnicianHasAPasswordUnlessTheOwnerAllowsIt) {
  struct Case {
    const char* name;
    const char* before;  // SQL as the owner, first
    const char* tech;
    bool runs;
  };
  const Case cases[] = {
      {"a password set", "", "", false},
      {"four blanks", "", "    ", false},
      {"switched off", "INSERT INTO owner_switch VALUES ('allow-no-technician', 'off')", "", false},
      {"switched on", "UPDATE owner_switch SET value = 'on'", "", true},
      {"no password anywhere", "DELETE FROM owner_switch; UPDATE passwds SET password_hash = NULL",
       "    ", true},
  };
  static int context = 0x500;
  for (const Case& c : cases) {
    if (*c.before != '\0') database_->exec(c.before);
    const ProgramOutcome run = login(std::to_string(++context), c.tech, "", false);
    EXPECT_EQ(run.status, c.runs ? 0 : 2) << c.name << ": " << run.err;
    EXPECT_EQ(run.shows("No technician: sees all procedures"), c.runs) << c.name << ": " << run.out;
    if (!c.runs) {
      EXPECT_EQ(run.out, "") << c.name;
      EXPECT_NE(run.err.find("allow-no-technician"), std::string::npos)
          << c.name << ": the refusal names the switch: " << run.err;
    }
  }
}

}  // namespace
