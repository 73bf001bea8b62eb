// labstore switch as a program, on a SQLite file or a server store: the
// owner's switches listed at their defaults, one shown and set; a row no
// program knows is shown and left alone; a bad name or value exits 2 and
// changes nothing; on a server the desk role sets no switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_run.h"
#include "temp_database.h"
#include "test_backend.h"

namespace {

using store_test::Rows;
using store_test::TempDatabase;
using test_support::ProgramOutcome;

// Printed after a switch's state and compared as part of the whole output, so a change of this
// wording in labstore must be made here too.
constexpr const char* kMeaning =
    "\"no technician\" (labdesk lookup --tech '') on a store where a technician has a password";
// Sorted by name so that the result compares directly with a step's expected rows, whatever order
// they were written in.
constexpr const char* kAllRows = "SELECT name, value FROM owner_switch ORDER BY name";

// Taken by value so that the command can go in front of the caller's list. Each element reaches
// the program as one argument, unsplit, so a database path with blanks stays whole.
ProgramOutcome labstore(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), LABSTORE_COMMAND);
  return test_support::run_program({.arguments = arguments});
}

// The steps share one store and run in order, each starting from the rows the one before it left;
// moving one changes what the later ones must expect.
TEST(LabstoreSwitch, ListsShowsAndSetsTheOwnersSwitches) {
  const TempDatabase store;
  const std::string db = store.owner_path();
  // The third column tells "default" (no row in the table) from "set" (a row exists). It is padded
  // to nine characters, which is why "set" is followed by six blanks in the steps below.
  const std::string off_by_default = std::string("allow-no-technician  off  default  ") + kMeaning;
  struct Step {
    std::vector<std::string> arguments;
    std::string said;
    // The whole table after the step. It is empty for the first two, since listing or showing a
    // switch must not write its default into the store.
    Rows after;
  };
  // Setting off does not delete the row: the last two steps leave the value off, the same as the
  // default, yet the switch is then shown as "set".
  const Step steps[] = {
      {{"switch", db}, off_by_default + "\n", {}},
      {{"switch", db, "allow-no-technician"}, off_by_default + "\n", {}},
      {{"switch", db, "allow-no-technician", "on"},
       db + ": allow-no-technician on\n",
       {{"allow-no-technician", "on"}}},
      {{"switch", db},
       std::string("allow-no-technician  on  set      ") + kMeaning + "\n",
       {{"allow-no-technician", "on"}}},
      {{"switch", db, "allow-no-technician", "off"},
       db + ": allow-no-technician off\n",
       {{"allow-no-technician", "off"}}},
      {{"switch", db, "allow-no-technician"},
       std::string("allow-no-technician  off  set      ") + kMeaning + "\n",
       {{"allow-no-technician", "off"}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.said);
    const ProgramOutcome run = labstore(step.arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, step.said);
    EXPECT_EQ(store.rows(kAllRows), step.after);
  }

  // A switch of a newer program, or one written by hand: shown, not read.
  store.exec("INSERT INTO owner_switch (name, value) VALUES ('kiosk-no-suspend', 'on')");
  // The table now holds allow-no-technician as off from the last step plus the added row, so the
  // listing has two lines; the unknown name costs neither the exit status 0 nor the known switch's
  // line.
  const ProgramOutcome listed = labstore({"switch", db});
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.out, std::string("allow-no-technician  off  set      ") + kMeaning +
                            "\nkiosk-no-suspend  on  set      (a switch this labstore does "
                            "not know)\n");
}

TEST(LabstoreSwitch, AnUnknownNameOrValueExits2AndChangesNothing) {
  const TempDatabase store;
  // The row starts as off, so a refused command that wrote its "on" all the same would show up as
  // a changed value.
  store.exec("INSERT INTO owner_switch (name, value) VALUES ('allow-no-technician', 'off')");
  const std::string db = store.owner_path();
  struct Case {
    std::vector<std::string> arguments;
    const char* reason;
  };
  // Too few and too many arguments get the same message. Names and values are matched with their
  // case: Allow-No-Technician and ON are both refused.
  const Case cases[] = {
      {{"switch"}, "switch takes a PATH or URI, then a switch's NAME and on or off"},
      {{"switch", db, "allow-no-technician", "on", "now"},
       "switch takes a PATH or URI, then a switch's NAME and on or off"},
      {{"switch", db, "kiosk-no-suspend", "on"},
       "switch: no switch is named kiosk-no-suspend; the switches: allow-no-technician"},
      {{"switch", db, "Allow-No-Technician"},
       "switch: no switch is named Allow-No-Technician; the switches: allow-no-technician"},
      {{"switch", db, "allow-no-technician", "yes"}, "switch: a switch is on or off, not yes"},
      {{"switch", db, "allow-no-technician", "ON"}, "switch: a switch is on or off, not ON"},
  };
  const Rows before = store.rows(kAllRows);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const ProgramOutcome run = labstore(c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // Standard error is compared whole, so the usage hint must follow each of these refusals and
    // nothing else may be printed.
    EXPECT_EQ(run.err,
              std::string("labstore: ") + c.reason + "\n(labstore --help shows the usage)\n");
    EXPECT_EQ(store.rows(kAllRows), before);
  }
}

TEST(LabstoreSwitch, OnAServerTheDeskSetsNoSwitch) {
  if (!store_test::on_postgresql()) {
    GTEST_SKIP() << "a file's owner is whoever may write it";
  }
  const TempDatabase store;
  // path() connects as the desk role where owner_path() would connect as the owner. The arguments
  // themselves are valid, so the exit status is 1, from the server's refusal, and not the 2 of a
  // bad argument.
  const ProgramOutcome run = labstore({"switch", store.path(), "allow-no-technician", "on"});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("permission denied for table owner_switch"), std::string::npos) << run.err;
  // No row at all: the table was empty before, and the refused write must not leave one.
  EXPECT_EQ(store.rows(kAllRows), Rows{});
  // It reads them, as every desk does at its start.
  const ProgramOutcome listed = labstore({"switch", store.path()});
  EXPECT_EQ(listed.status, 0) << listed.err;
}

}  // namespace
