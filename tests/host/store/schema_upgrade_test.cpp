// labstore upgrade from each earlier version: the file is refused at open
// before, gains what its version lacked (the index of each patient's samples
// newest first, the owner's switches, the login's throttle and the store's
// secret, as the schema writes them), opens after, and a second upgrade
// finds nothing to do.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <string>

#include "host/store/sqlite/schema.h"
#include "host/store/sqlite/schema_upgrade.h"
#include "host/store/sqlite/sqlite_connection.h"
#include "host/store/store_error.h"
#include "temp_database.h"

namespace {

using store_test::TempDatabase;

// Gives the reason an open is refused, or "" when it succeeds. The connection lives only inside
// the try block, so the file is closed again before the caller upgrades or reads it.
std::string open_error(const std::string& path) {
  try {
    host::store::SqliteConnection db(path);
  } catch (const host::store::StoreError& error) {
    return error.what();
  }
  return "";
}

// The first column of the first row of `sql` as text; "" without a row.
std::string first_text(const std::string& path, const char* sql) {
  sqlite3* raw = nullptr;
  // The file is read through plain SQLite, read-only, so the version check made by
  // SqliteConnection plays no part and nothing is changed.
  sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  // The owner closes the database on every return, including the early one. The statement has to
  // be finalized before that, since sqlite3_close refuses to close while one is open.
  const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
  sqlite3_stmt* statement = nullptr;
  // A query that does not compile gives SQLite's message as the text, so it appears in the failed
  // comparison. The message is copied into the string before the database closes.
  if (sqlite3_prepare_v2(raw, sql, -1, &statement, nullptr) != SQLITE_OK)
    return sqlite3_errmsg(raw);
  std::string text;
  if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr) {
    // The text belongs to the statement and is gone after sqlite3_finalize, so it is copied first.
    text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  }
  sqlite3_finalize(statement);
  return text;
}

TEST(SchemaUpgrade, EachEarlierVersionGainsWhatItLacksAndThenOpens) {
  struct Case {
    int version;
    const char* back_to_it;  // run on a file of this version
    const char* steps;       // the upgrade's message names them
  };
  // Version 4 added the owner's switches and the login's throttle and secret.
  const Case cases[] = {
      {1,
       "DROP TABLE owner_switch; DROP TABLE login_throttle; DROP TABLE login_secret;"
       " DROP INDEX sample_of_patient_newest; DROP INDEX patient_name_order;"
       " ALTER TABLE patient DROP COLUMN name_order;"
       " CREATE INDEX patient_name_order ON patient (last_name, first_name, middle_initial, pid);"
       " PRAGMA user_version = 1;",
       "an index of each patient's samples, newest first; the owner's switches, the login's "
       "throttle per technician code)"},
      {2,
       "DROP TABLE owner_switch; DROP TABLE login_throttle; DROP TABLE login_secret;"
       " DROP INDEX sample_of_patient_newest; PRAGMA user_version = 2;",
       "(an index of each patient's samples, newest first; the owner's switches, the login's "
       "throttle per technician code)"},
      {3,
       "DROP TABLE owner_switch; DROP TABLE login_throttle; DROP TABLE login_secret;"
       " PRAGMA user_version = 3;",
       "(the owner's switches, the login's throttle per technician code)"},
  };
  // What each version lacks, as the schema writes it.
  constexpr const char* kAddedSql =
      "SELECT group_concat(sql, ';') FROM sqlite_schema"
      " WHERE name IN ('sample_of_patient_newest', 'owner_switch', 'login_throttle',"
      " 'login_throttle_expiry', 'login_secret')";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    TempDatabase temp;
    temp.exec_raw(c.back_to_it);
    EXPECT_EQ(open_error(temp.path()), temp.path() + ": a host database of version " +
                                           std::to_string(c.version) +
                                           "; upgrade it with: labstore upgrade " + temp.path());

    const host::store::UpgradeOutcome outcome = host::store::upgrade_schema(temp.path());
    EXPECT_EQ(outcome.result, host::store::UpgradeResult::kDone) << outcome.message;
    EXPECT_NE(outcome.message.find(c.steps), std::string::npos) << outcome.message;
    const std::string added = first_text(temp.path(), kAddedSql);
    for (std::size_t start = 0; start <= added.size();) {
      const std::size_t end = std::min(added.find(';', start), added.size());
      const std::string statement = added.substr(start, end - start);
      EXPECT_NE(std::string(host::store::schema_sql()).find(statement + ";"), std::string::npos)
          << "word for word as the schema writes it: " << statement;
      start = end + 1;
    }
    EXPECT_EQ(first_text(temp.path(),
                         "SELECT count(*) FROM sqlite_schema WHERE name IN"
                         " ('sample_of_patient_newest', 'owner_switch', 'login_throttle',"
                         " 'login_throttle_expiry', 'login_secret')"),
              "5");
    EXPECT_EQ(first_text(temp.path(), "PRAGMA user_version"),
              std::to_string(host::store::kSchemaVersion));
    EXPECT_EQ(open_error(temp.path()), "");

    const host::store::UpgradeOutcome again = host::store::upgrade_schema(temp.path());
    EXPECT_EQ(again.result, host::store::UpgradeResult::kAlreadyCurrent) << again.message;
    EXPECT_EQ(again.message, temp.path() + ": a host database of version " +
                                 std::to_string(host::store::kSchemaVersion) +
                                 " already; nothing to do");
  }
}

}  // namespace
