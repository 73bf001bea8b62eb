// The side files a failed connection made: removed when no other
// connection has the database open, left while one does, and a -journal
// with content left whatever, as one may be hot.
#include "host/store/sqlite/unused_side_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "temp_database.h"
#include "write_lock_holder.h"

namespace {

namespace fs = std::filesystem;
using host::store::SideFilesMade;

std::set<std::string> names_in(const fs::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

void write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(UnusedSideFiles, AreRemovedOnlyWhenNoOtherConnectionHasTheFileOpen) {
  const store_test::TempDatabase store;
  fs::remove(store.directory() / "trace.log");
  const std::string db = store.path();
  const SideFilesMade made(db);
  {
    // Another process's connection, holding the write lock: its -wal and
    // -shm are in use.
    store_test::WriteLockHolder other(db);
    ASSERT_TRUE(other.held());
    ASSERT_EQ(names_in(store.directory()),
              (std::set<std::string>{"lab.db", "lab.db-shm", "lab.db-wal"}));
    made.remove_if_unused();
    EXPECT_EQ(names_in(store.directory()),
              (std::set<std::string>{"lab.db", "lab.db-shm", "lab.db-wal"}));
    EXPECT_EQ(other.release(), 0) << "the other connection kept its lock and its files";
  }
  // What a failed open on a full disk leaves: an empty WAL, a WAL index cut
  // short, and a journal begun.
  write(db + "-wal", "");
  write(db + "-shm", std::string(100, '\0'));
  write(db + "-journal", "");
  made.remove_if_unused();
  EXPECT_EQ(names_in(store.directory()), std::set<std::string>{"lab.db"});

  write(db + "-journal", "a journal with pages in it");
  made.remove_if_unused();
  EXPECT_EQ(names_in(store.directory()), (std::set<std::string>{"lab.db", "lab.db-journal"}));

  // Files that were there before are never its own.
  write(db + "-wal", "");
  const SideFilesMade after_the_wal(db);
  after_the_wal.remove_if_unused();
  EXPECT_EQ(names_in(store.directory()),
            (std::set<std::string>{"lab.db", "lab.db-journal", "lab.db-wal"}));
}

}  // namespace
