// labstore's progress line: shown on standard error when asked for (a
// terminal is the guess, which a test's pipe is not), never mixed into the
// command's own lines, and gone before its last one.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "program_run.h"
#include "scratch_directory.h"

namespace {

using store_test::ScratchDirectory;
using test_support::ProgramOutcome;

// labstore with `arguments` (words split at blanks) in `dir`, its standard
// output and error each into a pipe of its own; the progress line at once.
ProgramOutcome labstore(const ScratchDirectory& dir, const std::string& arguments) {
  test_support::Program run{.arguments = {LABSTORE_COMMAND},
                            .environment = {.set = {"LABSTORE_TEST_ONLY_PROGRESS_AT_ONCE=1"}},
                            .folder = dir.path()};
  const std::vector<std::string> words = test_support::words(arguments);
  run.arguments.insert(run.arguments.end(), words.begin(), words.end());
  return test_support::run_program(run);
}

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(LabstoreProgress, ShownOnlyWhenAskedAndGoneBeforeTheLastLine) {
  const ScratchDirectory dir;
  struct Case {
    const char* arguments;
    int status;
    const char* stage;  // the stage the line shows, or none for no line at all
    const char* last_line_has;
  } const cases[] = {
      {"demo quiet.db --samples 600", 0, nullptr, "quiet.db: 134 patients"},
      {"demo --progress shown.db --samples 600", 0, "visits", "shown.db: 134 patients"},
      {"demo last.db --progress --samples 600 --no-progress", 0, nullptr, "last.db: 134"},
      {"check shown.db", 0, nullptr, "integrity: ok"},
      {"check shown.db --progress", 0, "checking", "integrity: ok"},
      {"create empty.db --progress", 0, nullptr, "empty host database created"},
      {"--version --progress", 0, nullptr, "labstore"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ProgramOutcome run = labstore(dir, c.arguments);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_TRUE(has(run.out, c.last_line_has)) << run.out;
    EXPECT_FALSE(has(run.out, "\r")) << "no progress among the command's lines";
    if (c.stage == nullptr) {
      EXPECT_EQ(run.err, "");
      continue;
    }
    EXPECT_TRUE(has(run.err, std::string("\r") + c.stage)) << run.err;
    EXPECT_TRUE(has(run.err, "%")) << run.err;
    EXPECT_TRUE(has(run.err, " of ")) << run.err;
    EXPECT_FALSE(has(run.err, "\n")) << "one line, redrawn in place";
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.back(), '\r') << "taken away at the end";
  }
}

TEST(LabstoreProgress, AnUpgradeShowsItsStage) {
  const ScratchDirectory dir;
  ASSERT_EQ(labstore(dir, "demo old.db --samples 600").status, 0);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dir.file("old.db").c_str(), &db), SQLITE_OK);
  const int back_to_version_2 =
      sqlite3_exec(db,
                   "DROP TABLE owner_switch; DROP INDEX sample_of_patient_newest;"
                   " PRAGMA user_version = 2;",
                   nullptr, nullptr, nullptr);
  sqlite3_close(db);
  ASSERT_EQ(back_to_version_2, SQLITE_OK);

  const ProgramOutcome upgraded = labstore(dir, "upgrade old.db --progress");
  EXPECT_EQ(upgraded.status, 0) << upgraded.err;
  EXPECT_TRUE(has(upgraded.out, "upgraded from version 2")) << upgraded.out;
  EXPECT_TRUE(has(upgraded.err, "\rindexing")) << upgraded.err;
  ASSERT_FALSE(upgraded.err.empty());
  EXPECT_EQ(upgraded.err.back(), '\r');
}

}  // namespace
