// The scripted mode's login through the built program: a technician with a
// password needs it on standard input, an unknown code reads exactly as a
// wrong password, codes are matched as the desk matches them, and guesses
// are throttled per technician code, whatever working context they come from.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/credentials/password_hash.h"
#include "labdesk_run.h"
#include "temp_database.h"
#include "test_backend.h"
#if defined(STORE_TEST_POSTGRESQL)
#include "pg_connection.h"
#endif

namespace {

using test_support::ProgramOutcome;

constexpr const char* kPassword = "Correct horse 7";
constexpr const char* kRefused = "labdesk: Unknown code or wrong password\n";
constexpr const char* kThrottled = "labdesk: Too many failures for this code: try again in ";

// A guess refused as throttled: nothing was checked.
bool throttled(const ProgramOutcome& run) {
  return run.status == 2 && run.err.starts_with(kThrottled);
}

// `text` with each run of digits as one "#": the seconds to wait count down
// on the wall clock between two runs.
std::string without_numbers(const std::string& text) {
  std::string masked;
  for (const char ch : text) {
    if (std::isdigit(static_cast<unsigned char>(ch)) == 0) {
      masked += ch;
    } else if (masked.empty() || masked.back() != '#') {
      masked += '#';
    }
  }
  return masked;
}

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
  test_support::Program program(const std::string& context, const std::string& tech,
                                const std::string& input, bool password_stdin = true) const {
    std::vector<std::string> arguments = {"lookup",          "patient-name", "--db",
                                          database_->path(), "--context",    context,
                                          "--tech",          tech,           "--screen"};
    if (password_stdin) arguments.push_back("--password-stdin");
    return labdesk_test::labdesk_program(database_->directory() / "data", arguments, input);
  }
  ProgramOutcome login(const std::string& context, const std::string& tech,
                       const std::string& input, bool password_stdin = true) const {
    return test_support::run_program(program(context, tech, input, password_stdin));
  }
  // A context no run of the test used before.
  std::string new_context() { return std::to_string(++contexts_); }

  std::unique_ptr<store_test::TempDatabase> database_;
  int contexts_ = 0x100;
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
  // Fewer failures of one code than the throttle lets pass.
  const Case cases[] = {
      {"right password", "ANNA", std::string(kPassword) + "\n", true, 0, ""},
      {"the last line without its newline", "ANNA", kPassword, true, 0, ""},
      {"no --password-stdin", "ANNA", "", false, 2,
       "--tech: the login needs a password; give it on standard input with --password-stdin"},
      {"wrong password", "ANNA", "correct horse 7\n", true, 2, kRefused},
      {"the password and more on its line", "ANNA", std::string(kPassword) + " \n", true, 2,
       kRefused},
      {"nothing on standard input", "ANNA", "", true, 2,
       "--password-stdin: standard input holds no line"},
      {"unknown code", "ZZZZ", std::string(kPassword) + "\n", true, 2, kRefused},
      {"no password set: the code is enough", "BEN1", "", false, 0, ""},
  };
  for (const Case& c : cases) {
    const ProgramOutcome run = login(new_context(), c.tech, c.input, c.password_stdin);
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

TEST_F(ScriptedLogin, CodesAreMatchedAsTheDesksLoginMatchesThem) {
  struct Case {
    const char* tech;
    std::string input;
    bool password_stdin;
  };
  const Case cases[] = {
      {"anna", std::string(kPassword) + "\n", true},
      {"aNNa", std::string(kPassword) + "\n", true},
      {"ben1", "", false},
      {"Ben1 ", "", false},
  };
  for (const Case& c : cases) {
    const ProgramOutcome run = login(new_context(), c.tech, c.input, c.password_stdin);
    EXPECT_EQ(run.status, 0) << c.tech << ": " << run.err;
    EXPECT_TRUE(run.shows("< Select Patient >")) << c.tech << ": " << run.out;
  }
}

TEST_F(ScriptedLogin, AnUnknownCodeReadsExactlyAsAWrongPassword) {
  // Interleaved, so that each pair meets the throttle at one moment.
  for (int attempt = 1; attempt <= 6; ++attempt) {
    const ProgramOutcome wrong_code = login(new_context(), "ZZZZ", std::string(kPassword) + "\n");
    const ProgramOutcome wrong_password = login(new_context(), "ANNA", "guess\n");
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    EXPECT_EQ(wrong_code.status, 2);
    EXPECT_EQ(wrong_code.status, wrong_password.status);
    EXPECT_EQ(without_numbers(wrong_code.err), without_numbers(wrong_password.err));
    EXPECT_EQ(wrong_code.out, wrong_password.out);
    if (attempt > 4) {
      EXPECT_TRUE(throttled(wrong_code)) << wrong_code.err;
    }
  }
  const ProgramOutcome unknown_no_input = login(new_context(), "YYYY", "", false);
  const ProgramOutcome known_no_input = login(new_context(), "ANNA", "", false);
  EXPECT_EQ(unknown_no_input.status, 2);
  EXPECT_EQ(unknown_no_input.status, known_no_input.status);
  EXPECT_EQ(unknown_no_input.err, known_no_input.err);
  EXPECT_EQ(unknown_no_input.out, known_no_input.out);
}

TEST_F(ScriptedLogin, GuessesAreThrottledPerCodeWhicheverContextTheyComeFrom) {
  for (int guess = 1; guess <= 4; ++guess) {
    const ProgramOutcome run =
        login(new_context(), "ANNA", "guess " + std::to_string(guess) + "\n");
    EXPECT_EQ(run.err, kRefused) << "the first four are checked";
  }
  const ProgramOutcome right = login(new_context(), "ANNA", std::string(kPassword) + "\n");
  EXPECT_TRUE(throttled(right)) << "a fresh context is no way around: " << right.err;
  EXPECT_EQ(database_->value("SELECT count(*) FROM setting WHERE key LIKE 'labdesk.login:%'"), "0")
      << "no row per context";
}

TEST_F(ScriptedLogin, FailuresOnOneContextLockNoOneElseOut) {
  const std::string victims = new_context();
  for (int guess = 1; guess <= 3; ++guess) {
    EXPECT_EQ(login(victims, "ANNA", "guess\n").err, kRefused);
  }
  const ProgramOutcome other = login(victims, "BEN1", "", false);
  EXPECT_EQ(other.status, 0) << "another technician at that terminal: " << other.err;
  const ProgramOutcome right = login(victims, "ANNA", std::string(kPassword) + "\n");
  EXPECT_EQ(right.status, 0) << "three failures slow nothing: " << right.err;
}

TEST_F(ScriptedLogin, RowsOfTheFormerPerContextLockLockNobody) {
  // The rows the desk kept per context before the throttle was per code:
  // a lock end a day ahead, and one that overflowed its arithmetic.
  const std::string rows[] = {"3 " + std::to_string(std::time(nullptr) + 86400),
                              "3 -9223372036854775808"};
  for (const std::string& row : rows) {
    const std::string context = new_context();
    char key[32];
    std::snprintf(key, sizeof key, "labdesk.login:%08X",
                  static_cast<unsigned>(std::stoul(context, nullptr, 16)));
    database_->exec("INSERT INTO setting (key, value) VALUES ('" + std::string(key) + "', '" + row +
                    "')");
    const ProgramOutcome run = login(context, "ANNA", std::string(kPassword) + "\n");
    EXPECT_EQ(run.status, 0) << row << ": " << run.err;
  }
}

TEST_F(ScriptedLogin, EightGuessesAtOnceCannotAllBeChecked) {
  std::vector<std::unique_ptr<test_support::RunningProgram>> guesses;
  for (int guess = 0; guess < 8; ++guess) {
    guesses.push_back(std::make_unique<test_support::RunningProgram>(
        program(new_context(), "ANNA", "guess " + std::to_string(guess) + "\n")));
  }
  int checked = 0;
  int held_back = 0;
  for (const auto& guess : guesses) {
    const ProgramOutcome run = guess->finish();
    checked += run.err == kRefused ? 1 : 0;
    held_back += throttled(run) ? 1 : 0;
  }
  EXPECT_EQ(checked + held_back, 8);
  EXPECT_GE(checked, 4) << "the first four wait for nothing";
  EXPECT_LT(checked, 8) << "guesses at once are checked one after another, each after the delay";
}

TEST_F(ScriptedLogin, ASuccessStartsTheCountAgain) {
  const std::string right = std::string(kPassword) + "\n";
  for (int round = 0; round < 2; ++round) {
    for (int guess = 0; guess < 3; ++guess) {
      EXPECT_EQ(login(new_context(), "ANNA", "guess\n").status, 2);
    }
    const ProgramOutcome run = login(new_context(), "ANNA", right);
    EXPECT_EQ(run.status, 0) << "round " << round << ": " << run.err;
  }
}

#if defined(STORE_TEST_POSTGRESQL)
TEST_F(ScriptedLogin, TheDeskRoleCannotUndoTheThrottle) {
  if (!store_test::on_postgresql()) GTEST_SKIP() << "a file has no roles: whoever reads it may";
  for (int guess = 1; guess <= 4; ++guess) {
    EXPECT_EQ(login(new_context(), "ANNA", "guess\n").err, kRefused);
  }
  // As every terminal's credential lets anyone: clear what the login keeps.
  pgtest::Connection desk(database_->path());
  desk.exec("DELETE FROM setting WHERE key LIKE 'labdesk.login:%'");
  for (const char* clearing :
       {"DELETE FROM login_throttle", "UPDATE login_throttle SET failures = 0",
        "TRUNCATE login_throttle"}) {
    EXPECT_THROW(desk.exec(clearing), std::runtime_error) << clearing;
  }
  const ProgramOutcome right = login(new_context(), "ANNA", std::string(kPassword) + "\n");
  EXPECT_TRUE(throttled(right)) << right.err;
}
#endif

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
