// labstore's progress line: shown on standard error when asked for (a
// terminal is the guess, which a test's pipe is not), never mixed into the
// command's own lines, and gone before its last one.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "scratch_directory.h"

namespace {

using store_test::file_bytes;
using store_test::ScratchDirectory;

struct LabstoreRun {
  int status = -1;
  std::string out;
  std::string error;
};

// labstore with `arguments` in `dir`, its standard output and error each
// into a file, as a pipe would take them; the progress line at once.
LabstoreRun labstore(const ScratchDirectory& dir, const std::string& arguments) {
  const std::string command = "cd '" + dir.path().string() +
                              "' && LABSTORE_TEST_ONLY_PROGRESS_AT_ONCE=1 '" LABSTORE_COMMAND "' " +
                              arguments + " >out.txt 2>error.txt";
  const int status = std::system(command.c_str());
  LabstoreRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = file_bytes(dir.file("out.txt"));
  run.error = file_bytes(dir.file("error.txt"));
  return run;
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
    const LabstoreRun run = labstore(dir, c.arguments);
    EXPECT_EQ(run.status, c.status) << run.error;
    EXPECT_TRUE(has(run.out, c.last_line_has)) << run.out;
    EXPECT_FALSE(has(run.out, "\r")) << "no progress among the command's lines";
    if (c.stage == nullptr) {
      EXPECT_EQ(run.error, "");
      continue;
    }
    EXPECT_TRUE(has(run.error, std::string("\r") + c.stage)) << run.error;
    EXPECT_TRUE(has(run.error, "%")) << run.error;
    EXPECT_TRUE(has(run.error, " of ")) << run.error;
    EXPECT_FALSE(has(run.error, "\n")) << "one line, redrawn in place";
    ASSERT_FALSE(run.error.empty());
    EXPECT_EQ(run.error.back(), '\r') << "taken away at the end";
  }
}

TEST(LabstoreProgress, AnUpgradeShowsItsStage) {
  const ScratchDirectory dir;
  ASSERT_EQ(labstore(dir, "demo old.db --samples 600").status, 0);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dir.file("old.db").c_str(), &db), SQLITE_OK);
  const int back_to_version_2 =
      sqlite3_exec(db, "DROP INDEX sample_of_patient_newest; PRAGMA user_version = 2;", nullptr,
                   nullptr, nullptr);
  sqlite3_close(db);
  ASSERT_EQ(back_to_version_2, SQLITE_OK);

  const LabstoreRun upgraded = labstore(dir, "upgrade old.db --progress");
  EXPECT_EQ(upgraded.status, 0) << upgraded.error;
  EXPECT_TRUE(has(upgraded.out, "upgraded from version 2")) << upgraded.out;
  EXPECT_TRUE(has(upgraded.error, "\rindexing")) << upgraded.error;
  ASSERT_FALSE(upgraded.error.empty());
  EXPECT_EQ(upgraded.error.back(), '\r');
}

}  // namespace
