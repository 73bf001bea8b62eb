// Who may read what labstore makes: under umask 000, which would give
// everyone what a mode asks for, its databases are their owner's alone
// (0600), and so are the -wal and -shm that SQLite makes beside them.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "program_run.h"
#include "scratch_directory.h"

namespace {

mode_t mode_of(const std::string& path) {
  struct stat file;
  return lstat(path.c_str(), &file) == 0 ? file.st_mode & 07777 : 0;
}

// labstore's exit status, run under umask 000 (which it inherits).
int labstore_under_open_umask(const std::vector<std::string>& arguments) {
  test_support::Program labstore{.arguments = {LABSTORE_COMMAND}};
  labstore.arguments.insert(labstore.arguments.end(), arguments.begin(), arguments.end());
  const mode_t saved = umask(0);
  const test_support::ProgramOutcome run = test_support::run_program(labstore);
  umask(saved);
  return run.status;
}

TEST(LabstoreFileModes, DatabasesAndTheirSideFilesAreTheOwnersAloneUnderUmask000) {
  const store_test::ScratchDirectory dir;
  const std::string empty = dir.file("empty.db");
  const std::string demo = dir.file("demo.db");
  ASSERT_EQ(labstore_under_open_umask({"create", empty}), 0);
  ASSERT_EQ(labstore_under_open_umask({"demo", demo, "--samples", "500"}), 0);
  for (const std::string& path : {empty, demo}) {
    EXPECT_EQ(mode_of(path), 0600u) << path;
    // A writer in WAL mode, under the same umask.
    const mode_t saved = umask(0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "INSERT INTO setting (key, value) VALUES ('k', 'v')", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    umask(saved);
    EXPECT_EQ(mode_of(path + "-wal"), 0600u) << path;
    EXPECT_EQ(mode_of(path + "-shm"), 0600u) << path;
    sqlite3_close(db);
  }
}

}  // namespace
