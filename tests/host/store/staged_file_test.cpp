// Files built under a temporary name: named only when published, never over
// a file that took the name meanwhile, and what ended builds left cleared
// away by the next one, while what a running build holds is left alone.
#include "host/store/staged_file.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include "host/store/store_error.h"
#include "scratch_directory.h"

namespace {

using host::store::StagedFile;
using host::store::StoreError;
using store_test::file_bytes;
using Names = std::set<std::string>;

// entries() gives bare names while StagedFile gives whole paths; this makes the two comparable.
std::string name_of(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// The stream is a temporary, closed at the end of the statement, so the text is in the file before
// the caller's next line runs.
void write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The mask drops the file type and keeps the permission bits. A file that is not there gives 0,
// which can't pass for 0600.
mode_t mode_of(const std::string& path) {
  struct stat file;
  return stat(path.c_str(), &file) == 0 ? file.st_mode & 07777 : 0;
}

// What a failed publish() says, or "".
std::string publish_error(StagedFile& staged) {
  // Another kind of exception is not caught, so it fails the test and is not taken for a refusal.
  try {
    staged.publish();
  } catch (const StoreError& error) {
    return error.what();
  }
  return "";
}

class StagedFileTest : public testing::Test {
 protected:
  // googletest makes a new fixture for each test, so each starts with an empty directory.
  store_test::ScratchDirectory dir_;
  std::string target() const { return dir_.file("lab.db"); }
};

TEST_F(StagedFileTest, GetsItsNameOnlyWhenPublished) {
  StagedFile staged(target());
  const std::string temporary = name_of(staged.path());
  // rfind with position 0 matches at the start alone. The prefix has 12 characters and six more
  // follow it, 18 in all.
  EXPECT_EQ(temporary.rfind(".lab.db.tmp-", 0), 0u) << temporary;
  EXPECT_EQ(temporary.size(), std::string(".lab.db.tmp-").size() + 6) << temporary;
  write(staged.path(), "the whole content");
  EXPECT_EQ(dir_.entries(), Names{temporary}) << "nothing under the name yet";
  EXPECT_EQ(publish_error(staged), "");
  EXPECT_EQ(dir_.entries(), Names{"lab.db"});
  EXPECT_EQ(file_bytes(target()), "the whole content");
}

TEST_F(StagedFileTest, IsTheOwnersAloneWhateverTheUmask) {
  // 000 would give everyone everything a mode asks for; 0277 would take the
  // owner's own write away.
  for (const mode_t mask : {mode_t{0000}, mode_t{0277}}) {
    // The mask goes into the name in decimal, lab-0.db and lab-191.db, so the second round does
    // not find its name taken.
    const std::string path = dir_.file("lab-" + std::to_string(mask) + ".db");
    // The umask belongs to the whole process, so it is put back before the next round and the
    // tests after it.
    const mode_t saved = umask(mask);
    {
      StagedFile staged(path);
      // A mode of 0600 that is merely asked for at creation would come out as 0400 under 0277, so
      // the mode has to hold whatever the mask takes away.
      EXPECT_EQ(mode_of(staged.path()), 0600u) << "umask " << std::oct << mask;
      staged.publish();
    }
    umask(saved);
    EXPECT_EQ(mode_of(path), 0600u) << "umask " << std::oct << mask;
  }
}

TEST_F(StagedFileTest, UnpublishedItGoesWithItsSideFiles) {
  {
    StagedFile staged(target());
    // The empty suffix is the temporary itself. Nothing is published, so the end of this block
    // must remove all four files.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) write(staged.path() + suffix, "x");
  }
  EXPECT_EQ(dir_.entries(), Names{});
}

TEST_F(StagedFileTest, AFileThatTookTheNameMeanwhileIsKeptByteForByte) {
  {
    StagedFile staged(target());
    write(staged.path(), "ours");
    // A database in use under the name: its -wal and -shm are there too.
    sqlite3* theirs = nullptr;
    ASSERT_EQ(sqlite3_open(target().c_str(), &theirs), SQLITE_OK);
    // With automatic checkpoints off, what is written stays in the -wal, so damage to that file
    // would lose their data even if lab.db itself stayed the same.
    sqlite3_exec(theirs,
                 "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                 " CREATE TABLE t (x); INSERT INTO t VALUES (1);",
                 nullptr, nullptr, nullptr);
    std::map<std::string, std::string> before;
    for (const char* suffix : {"", "-wal", "-shm"}) before[suffix] = file_bytes(target() + suffix);
    // Proves that the setup took effect; without a -wal the loop below would compare "<missing>"
    // with itself.
    ASSERT_NE(before["-wal"], "<missing>");

    EXPECT_NE(publish_error(staged).find("already exists"), std::string::npos);
    for (const auto& [suffix, bytes] : before) {
      EXPECT_EQ(file_bytes(target() + suffix), bytes) << "lab.db" << suffix;
    }
    // Closing the last connection to a WAL database checkpoints it and removes its -wal and -shm,
    // which is why lab.db alone is left after the block.
    sqlite3_close(theirs);
  }
  EXPECT_EQ(dir_.entries(), Names{"lab.db"}) << "the temporary removed; their close took its own";
}

TEST_F(StagedFileTest, AnotherNameOnTheTargetIsKept) {
  // A dangling link is a name taken too.
  ASSERT_EQ(symlink("nowhere", target().c_str()), 0);
  // A test for existence that follows the link would find nothing and call the name free;
  // publishing has to look at the name itself.
  StagedFile staged(target());
  EXPECT_NE(publish_error(staged).find("already exists"), std::string::npos);
  EXPECT_EQ(std::filesystem::read_symlink(target()), "nowhere");
}

TEST_F(StagedFileTest, RefusesToPublishWithASideFileLeft) {
  StagedFile staged(target());
  // The side file goes by the temporary's name and would not follow the file to its new one, so
  // publishing now would part the file from its log.
  write(staged.path() + "-wal", "a log the file needs");
  EXPECT_NE(publish_error(staged).find("still there"), std::string::npos);
  EXPECT_EQ(file_bytes(target()), "<missing>");
}

TEST_F(StagedFileTest, TheNextBuildClearsWhatEndedBuildsLeftNotWhatARunningOneHolds) {
  StagedFile running(target());
  write(running.path() + "-journal", "its journal");
  const Names left = {".lab.db.tmp-Ab3dE9", ".lab.db.tmp-Ab3dE9-journal", ".lab.db.tmp-Ab3dE9-wal",
                      ".lab.db.tmp-zZ0000-shm"};  // the last one's temporary is gone already
  // Each misses the pattern in one point: five characters in place of six, an added extension, no
  // leading dot, another target's name, and a suffix that goes on after -journal.
  const Names unrelated = {".lab.db.tmp-short", ".lab.db.tmp-Ab3dE9.bak", "lab.db.tmp-Ab3dE9",
                           ".other.db.tmp-Ab3dE9", ".lab.db.tmp-Ab3dE9-journal.old"};
  for (const Names& names : {left, unrelated}) {
    for (const std::string& name : names) write(dir_.file(name), "x");
  }
  // The constructor does the clearing. `running` is still alive here, so its temporary and journal
  // must outlast it.
  StagedFile next(target());
  Names expected = unrelated;
  expected.insert(
      {name_of(running.path()), name_of(running.path()) + "-journal", name_of(next.path())});
  EXPECT_EQ(dir_.entries(), expected);
}

TEST_F(StagedFileTest, NeedsAFolderToMakeItIn) {
  // The constructor itself throws, so a caller learns of the missing folder before building
  // anything.
  EXPECT_THROW(StagedFile(dir_.file("no/such/folder/lab.db")), StoreError);
}

}  // namespace
