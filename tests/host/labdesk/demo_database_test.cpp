// The demo database labdesk makes on its first run: what a killed first run
// left is cleared away by the next, which makes the whole database, private
// to its user with the folders it made.
#include "host/labdesk/demo_database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "host/demo/demo_generator.h"
#include "host/store/connection.h"
#include "host/store/sqlite/sqlite_connection.h"
#include "recorded_progress.h"
#include "scratch_directory.h"

namespace labdesk {
namespace {

// XDG_DATA_HOME set to a scratch directory for the test's length.
class DemoDatabaseTest : public testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("XDG_DATA_HOME")) saved_ = old;
    setenv("XDG_DATA_HOME", data_.path().c_str(), 1);
  }
  // saved_ is empty only when the variable was unset, so one that was set to "" is put back as
  // such and not removed.
  void TearDown() override {
    if (saved_) {
      setenv("XDG_DATA_HOME", saved_->c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
  }
  std::filesystem::path folder() const { return data_.path() / "labdesk"; }

  store_test::ScratchDirectory data_;
  std::optional<std::string> saved_;
};

std::set<std::string> entries(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST_F(DemoDatabaseTest, TheRunAfterAKilledOneClearsItsLeftoversAndMakesTheDatabase) {
  // What a first run killed mid-build leaves: its temporary and a side file.
  std::filesystem::create_directories(folder());
  // The unnamed streams close at the end of their statements, so both files are complete before
  // the database is made.
  std::ofstream(folder() / ".demo.db.tmp-Q1w2E3") << "SQLite format 3, cut short";
  std::ofstream(folder() / ".demo.db.tmp-Q1w2E3-journal") << "journal";

  store_test::RecordedProgress making;
  const DemoDatabase made = ensure_demo_database(making);
  EXPECT_EQ(made.error, "");
  EXPECT_TRUE(made.created);
  // The generator's stages reach the caller.
  ASSERT_EQ(making.stages.size(), 3u);
  EXPECT_EQ(making.stages[0].what, "patients");
  EXPECT_EQ(making.stages[1].what, "samples");
  EXPECT_EQ(making.stages[1].total, host::store::kDefaultDemoSamples);
  EXPECT_EQ(making.stages[2].what, "visits");
  EXPECT_EQ(made.path, (folder() / "demo.db").string());
  EXPECT_EQ(entries(folder()), std::set<std::string>{"demo.db"});
  {
    // Closed with this block, before the file's bytes are taken for the comparison below.
    host::store::SqliteConnection db(made.path);
    host::store::Query count(db.statement("SELECT count(*) FROM sample"));
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.integer(0), host::store::kDefaultDemoSamples);
  }
  // Compared again after the second run, so that even a change the flags do not report is seen.
  const std::string bytes = store_test::file_bytes(made.path);
  store_test::RecordedProgress using_it;
  const DemoDatabase again = ensure_demo_database(using_it);
  EXPECT_EQ(again.error, "");
  EXPECT_FALSE(again.created) << "used as it is";
  EXPECT_FALSE(again.upgraded);
  EXPECT_TRUE(using_it.stages.empty()) << "no stage begins for a file used as it is";
  EXPECT_EQ(store_test::file_bytes(made.path), bytes);
}

TEST_F(DemoDatabaseTest, ADemoDatabaseOfVersion1IsUpgradedAndThenOpens) {
  const DemoDatabase made = ensure_demo_database();
  ASSERT_EQ(made.error, "");
  {
    // Back to version 1: the name index over the texts, no key column, no
    // index of each patient's samples newest first.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(made.path.c_str(), &raw), SQLITE_OK);
    // SQLite refuses to drop a column that an index uses, so the index goes before the column and
    // is then made again over the text columns under the same name. sqlite3_exec stops at the
    // first statement that fails, so SQLITE_OK means the whole list ran, the version number last.
    EXPECT_EQ(sqlite3_exec(raw,
                           "DROP TABLE owner_switch; DROP INDEX sample_of_patient_newest;"
                           " DROP INDEX patient_name_order; ALTER TABLE patient DROP COLUMN"
                           " name_order; CREATE INDEX patient_name_order ON patient (last_name,"
                           " first_name, middle_initial, pid); PRAGMA user_version = 1;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
  }
  store_test::RecordedProgress upgrading;
  const DemoDatabase upgraded = ensure_demo_database(upgrading);
  EXPECT_EQ(upgraded.error, "");
  EXPECT_TRUE(upgraded.upgraded);
  ASSERT_EQ(upgrading.stages.size(), 2u);
  EXPECT_EQ(upgrading.stages[0].what, "indexing");
  EXPECT_EQ(upgrading.stages[1].what, "upgrading");
  EXPECT_FALSE(upgraded.created);
  host::store::SqliteConnection db(upgraded.path);
  // The statement can only be prepared if the column is back; a count of 0 then means that no
  // patient was left without a key.
  host::store::Query missing(db.statement("SELECT count(*) FROM patient WHERE name_order IS NULL"));
  ASSERT_TRUE(missing.step());
  EXPECT_EQ(missing.integer(0), 0);
}

// The permission bits alone, without the file type: a regular file's 0100600 gives 0600. lstat
// does not follow a symbolic link, so a link in place of the file would show its own mode. A path
// that cannot be read gives 0, which equals none of the modes expected here.
mode_t mode_of(const std::filesystem::path& path) {
  struct stat file;
  return lstat(path.c_str(), &file) == 0 ? file.st_mode & 07777 : 0;
}

TEST_F(DemoDatabaseTest, FoldersItMakesAre0700AndTheDatabase0600UnderUmask000) {
  // XDG_DATA_HOME itself missing, two levels deep: each folder made is 0700.
  const std::filesystem::path data = data_.path() / "home" / "share";
  // Replaces what SetUp set; TearDown still restores the value from before the test.
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  // A mask of 0 takes no bits away, so the modes seen are those asked for: under 077 a folder
  // asked for with 0777 would come out as 0700 and pass. The mask belongs to the whole process and
  // is put back before the ASSERT, which may leave the test.
  const mode_t saved = umask(0);
  const DemoDatabase made = ensure_demo_database();
  umask(saved);
  ASSERT_EQ(made.error, "");
  for (const auto& folder : {data.parent_path(), data, data / "labdesk"}) {
    EXPECT_EQ(mode_of(folder), 0700u) << folder;
  }
  EXPECT_EQ(mode_of(made.path), 0600u);
}

TEST_F(DemoDatabaseTest, FoldersThatAreThereKeepTheirModes) {
  std::filesystem::create_directories(folder());
  // chmod is not subject to the umask, unlike the mode of a newly made folder. 0750 differs from
  // the 0700 that new folders get, so a mode set again would show.
  chmod(folder().c_str(), 0750);
  const DemoDatabase made = ensure_demo_database();
  ASSERT_EQ(made.error, "");
  EXPECT_EQ(mode_of(folder()), 0750u);
}

}  // namespace
}  // namespace labdesk
