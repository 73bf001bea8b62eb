// labstore tech as a program, on a SQLite file or a server store: a
// technician added, changed, listed and removed without SQL, its code
// matched in capitals; bad arguments and refusals exit 2 and change nothing;
// on a server the desk role may change no technician.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "program_run.h"
#include "temp_database.h"
#include "test_backend.h"

namespace {

using store_test::Rows;
using store_test::TempDatabase;
using test_support::ProgramOutcome;

// Ends standard error for a bad argument but not for a refusal by the store's contents; the cases
// below tell the two apart by it.
constexpr const char* kUsageHint = "(labstore --help shows the usage)\n";
// The hash is selected too, so that a change of name or flags that lost a technician's password
// would fail the comparison.
constexpr const char* kAllRows =
    "SELECT tech_code, name, flags, password_hash FROM passwds ORDER BY tech_code";

// The arguments as one line, for a failing case's message.
std::string joined(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) line += (line.empty() ? "" : " ") + argument;
  return line;
}

// labstore with `arguments`, "DB" among them standing for `database`.
ProgramOutcome labstore(const std::string& database, std::vector<std::string> arguments) {
  // Only an argument that is exactly "DB" is replaced; a case that names another database spells
  // out its path and passes through unchanged. This comes before the command is put in front, so
  // the command is never looked at.
  for (std::string& argument : arguments) {
    if (argument == "DB") argument = database;
  }
  arguments.insert(arguments.begin(), LABSTORE_COMMAND);
  return test_support::run_program({.arguments = arguments});
}

// Each test gets a store of its own holding one technician, AMS1, with a password hash and the
// confidential flag, so there is something to change, to collide with and to leave alone.
class LabstoreTech : public ::testing::Test {
 protected:
  void SetUp() override {
    // The flags value 536870912 is 0x20000000, the bit that tech list shows as "confidential".
    store_.exec(
        "INSERT INTO passwds (tech_code, name, flags, password_hash) VALUES"
        " ('AMS1', 'Anna M. Schulz', 536870912, '$argon2id$v=19$m=8,t=1,p=1$c2FsdA$aGFzaA')");
  }

  // As the store's owner: on a server only the owner may change technicians.
  ProgramOutcome owner(const std::vector<std::string>& arguments) const {
    return labstore(store_.owner_path(), arguments);
  }

  TempDatabase store_;
};

TEST_F(LabstoreTech, AddsChangesListsAndRemovesATechnician) {
  struct Step {
    std::vector<std::string> arguments;
    const char* said;  // standard output, after the store's name and ": " for a change
    Rows after;        // passwds as the step leaves it
  };
  // The same hash as in SetUp. It must come through every step unchanged, including the one that
  // renames AMS1 and clears its flag.
  const std::string hash = "$argon2id$v=19$m=8,t=1,p=1$c2FsdA$aGFzaA";
  const Rows anna = {{"AMS1", "Anna M. Schulz", "536870912", hash}};
  // Takes the rows by value and returns the extended copy, so anna stays a one-row table for the
  // next step to build on.
  const auto with = [&](Rows rows, std::vector<std::optional<std::string>> row) {
    rows.push_back(std::move(row));
    return rows;
  };
  // Run in order on one store. --confidential adds its bit to the flags: 16 + 536870912 =
  // 536870928. --flags replaces the whole value, so 7 also drops that bit. Trailing blanks of a
  // name are cut ("Ben Lee  " becomes "Ben Lee"), and a short code is stored padded to four
  // characters ("C   ") though messages and listings show it as C.
  const Step steps[] = {
      {{"tech", "add", "DB", "bkl2", "--name", "Benjamin K. Lee", "--flags", "0x10"},
       "technician BKL2 added\n",
       with(anna, {"BKL2", "Benjamin K. Lee", "16", std::nullopt})},
      {{"tech", "list", "DB"},
       "AMS1  0x20000000  confidential  password     Anna M. Schulz\n"
       "BKL2  0x00000010  -             no password  Benjamin K. Lee\n",
       with(anna, {"BKL2", "Benjamin K. Lee", "16", std::nullopt})},
      {{"tech", "set", "DB", "BKL2", "--confidential"},
       "technician BKL2 changed\n",
       with(anna, {"BKL2", "Benjamin K. Lee", "536870928", std::nullopt})},
      {{"tech", "set", "DB", "bkl2", "--flags", "7", "--name", "Ben Lee  "},
       "technician BKL2 changed\n",
       with(anna, {"BKL2", "Ben Lee", "7", std::nullopt})},
      {{"tech", "set", "DB", "AMS1", "--no-confidential", "--name", "Dvořák, Anna"},
       "technician AMS1 changed\n",
       {{"AMS1", "Dvořák, Anna", "0", hash}, {"BKL2", "Ben Lee", "7", std::nullopt}}},
      {{"tech", "add", "DB", "C", "--confidential"},
       "technician C added\n",
       {{"AMS1", "Dvořák, Anna", "0", hash},
        {"BKL2", "Ben Lee", "7", std::nullopt},
        {"C   ", "", "536870912", std::nullopt}}},
      {{"tech", "remove", "DB", "bkl2"},
       "technician BKL2 removed\n",
       {{"AMS1", "Dvořák, Anna", "0", hash}, {"C   ", "", "536870912", std::nullopt}}},
      {{"tech", "list", "DB", "--no-progress"},
       "AMS1  0x00000000  -             password     Dvořák, Anna\n"
       "C     0x20000000  confidential  no password\n",
       {{"AMS1", "Dvořák, Anna", "0", hash}, {"C   ", "", "536870912", std::nullopt}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(joined(step.arguments));
    const ProgramOutcome run = owner(step.arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The action is the second argument in every step. A listing is printed bare, while a change
    // starts with the database, as in "<path>: technician BKL2 added".
    const bool lists = step.arguments[1] == "list";
    // A URI without a password is shown as it is.
    EXPECT_EQ(run.out, (lists ? "" : store_.owner_path() + ": ") + step.said);
    EXPECT_EQ(store_.rows(kAllRows), step.after);
  }
}

TEST_F(LabstoreTech, BadArgumentsAndRefusalsExit2AndChangeNothing) {
  struct Case {
    std::vector<std::string> arguments;
    const char* reason;  // a part of standard error
    // Compared both ways: a bad argument must end with the usage hint, and a refusal must not.
    bool usage;          // a bad argument, told how to see the usage; else refused
  };
  // Several cases sit just past a limit: a code of 5 characters where 4 fit, a name of 31 where 30
  // fit, and 4294967296, one more than an unsigned 32-bit number holds. "ams1" collides with the
  // stored AMS1 because codes are put in capitals before they are compared.
  const Case cases[] = {
      {{"tech"}, "tech needs add, set, remove or list", true},
      {{"tech", "show", "DB"}, "tech: unknown action show", true},
      {{"tech", "add"}, "tech add needs a PATH or URI", true},
      {{"tech", "add", "DB"}, "tech add needs a technician CODE", true},
      {{"tech", "add", "DB", "ABCDE"}, "a technician CODE is 1 to 4 printable ASCII", true},
      {{"tech", "add", "DB", ""}, "a technician CODE is 1 to 4 printable ASCII", true},
      {{"tech", "add", "DB", "    "}, "not all blanks", true},
      {{"tech", "add", "DB", "A\tB"}, "a technician CODE is 1 to 4 printable ASCII", true},
      {{"tech", "add", "DB", "NEW1", "--name"}, "--name needs a value", true},
      {{"tech", "add", "DB", "NEW1", "--name", std::string(31, 'x')}, "longer than 30", true},
      {{"tech", "add", "DB", "NEW1", "--name", "Eve\x1b]0;owned\x07"}, "control characters", true},
      {{"tech", "add", "DB", "NEW1", "--name", "Bad \xff byte"}, "not UTF-8", true},
      {{"tech", "add", "DB", "NEW1", "--flags", "4294967296"}, "--flags: not a number", true},
      {{"tech", "add", "DB", "NEW1", "--flags", "-1"}, "--flags: not a number", true},
      {{"tech", "add", "DB", "NEW1", "--flags", "0x"}, "--flags: not a number", true},
      {{"tech", "add", "DB", "NEW1", "--confidential", "--no-confidential"}, "not both", true},
      {{"tech", "add", "DB", "NEW1", "--name", "A", "--name", "B"}, "--name is given twice", true},
      {{"tech", "add", "DB", "NEW1", "--colour", "red"}, "unknown option --colour", true},
      {{"tech", "add", "DB", "NEW1", "Anna"}, "unexpected argument Anna", true},
      {{"tech", "set", "DB", "AMS1"}, "tech set needs something to change", true},
      {{"tech", "remove", "DB", "AMS1", "--name", "X"},
       "takes a PATH or URI and a CODE alone",
       true},
      {{"tech", "list", "DB", "AMS1"}, "tech list takes a PATH or URI alone", true},
      {{"tech", "add", "DB", "ams1", "--name", "Another"},
       ": a technician has the code \"AMS1\" already; nothing was changed",
       false},
      {{"tech", "set", "DB", "ZZZZ", "--name", "Nobody"},
       ": no technician has the code \"ZZZZ\"; nothing was changed",
       false},
      {{"tech", "remove", "DB", "ZZZZ"}, ": no technician has the code \"ZZZZ\"", false},
      {{"tech", "list", store_.directory().string() + "/no-such.db"}, "no-such.db", false},
  };
  const Rows before = store_.rows(kAllRows);
  for (const Case& c : cases) {
    SCOPED_TRACE(joined(c.arguments));
    // Run as the owner, so that on a server a refusal comes from labstore's own checks and not
    // from missing rights.
    const ProgramOutcome run = owner(c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("labstore: ")) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    EXPECT_EQ(run.err.ends_with(kUsageHint), c.usage) << run.err;
    // The name with an escape sequence must not reach the terminal raw through the error message
    // that rejects it.
    EXPECT_EQ(run.err.find("\x1b"), std::string::npos) << "escaped";
    EXPECT_EQ(store_.rows(kAllRows), before);
  }
}

TEST_F(LabstoreTech, OnAServerTheDeskChangesNoTechnician) {
  if (!store_test::on_postgresql()) GTEST_SKIP() << "a file has no roles";
  const Rows before = store_.rows(kAllRows);
  // Each of these would succeed for the owner, as EVE1 is new and AMS1 exists, so only the desk's
  // missing rights can make them fail.
  const std::vector<std::vector<std::string>> changes = {
      {"tech", "add", "DB", "EVE1", "--confidential"},
      {"tech", "set", "DB", "AMS1", "--name", "Eve"},
      {"tech", "remove", "DB", "AMS1"},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(joined(change));
    const ProgramOutcome run = labstore(store_.path(), change);  // the desk's URI
    // Status 1 marks a failure reported by the server; bad arguments and labstore's own refusals
    // end with 2.
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("permission denied for table passwds"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("nothing was changed"), std::string::npos) << run.err;
    EXPECT_EQ(store_.rows(kAllRows), before);
  }
}

}  // namespace
