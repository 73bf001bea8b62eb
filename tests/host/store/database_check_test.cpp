// labstore check on a file: SQLite's integrity check, run as the quick check
// of the file's pages and the full check of each table, still finds what
// only one part of it can see.
#include "host/store/sqlite/database_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "temp_database.h"

namespace {

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(DatabaseCheck, FindsDamageOfTheFileAndOfEachTable) {
  struct Case {
    const char* name;
    const char* sql;           // run on the store first
    bool freelist_miscounted;  // then the file's header damaged
    const char* finding;       // "" for a sound file
  } const cases[] = {
      {"a sound file", "CREATE TABLE mine (x); INSERT INTO mine VALUES (1), (2);", false, ""},
      // A table of the laboratory's own whose index lacks its rows: only a
      // table's full check compares an index with its rows.
      {"an index without its rows",
       "CREATE TABLE mine (x); INSERT INTO mine VALUES (1), (2), (3);"
       " CREATE INDEX mine_x ON mine (x); PRAGMA writable_schema = ON;"
       " UPDATE sqlite_schema SET sql = 'CREATE INDEX mine_x ON mine (x) WHERE x < 0'"
       " WHERE name = 'mine_x';",
       false, "wrong # of entries in index mine_x"},
      // Only the check of the whole file counts its free pages.
      {"a miscounted freelist", "", true, "freelist: size is 0 but should be 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const store_test::TempDatabase temp;
    if (*c.sql != '\0') temp.exec_raw(c.sql);
    if (c.freelist_miscounted) {
      std::fstream file(temp.path(), std::ios::in | std::ios::out | std::ios::binary);
      file.seekp(36);  // the header's count of free pages, big-endian
      file.write("\0\0\0\5", 4);
    }
    const host::store::DatabaseCheck check = host::store::check_database(temp.path());
    const std::string findings = joined(check.findings);
    if (*c.finding == '\0') {
      EXPECT_TRUE(check.sound) << findings;
      EXPECT_NE(findings.find(": integrity: ok\n"), std::string::npos) << findings;
    } else {
      EXPECT_FALSE(check.sound) << findings;
      EXPECT_NE(findings.find(c.finding), std::string::npos) << findings;
    }
  }
}

}  // namespace
