// Name order for people over the real store: the collation's order, the
// seeks as typed, keys for rows the shell added, a changed collation, and
// the upgrade of a version-1 file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "host/store/sqlite/schema.h"
#include "host/store/sqlite/schema_upgrade.h"
#include "host/store/sqlite/sqlite_connection.h"
#include "host/store/store_error.h"
#include "hostapi/sample_store.h"
#include "sample_store_fixture.h"
#include "scratch_directory.h"
#include "temp_database.h"
#include "write_lock_holder.h"

namespace {

using host::store::SqliteConnection;
using store_test::current_pid;
using store_test::SampleStoreTest;
using store_test::TempDatabase;

// ASCII, accents, capitals and another script; P2, P4 and P5 are one name
// but for case and accents, so they stand in PID order.
constexpr const char* kMixed =
    "INSERT INTO patient (unique_id, pid, last_name, first_name, middle_initial) VALUES"
    " (1, 'P1', 'Zimmer', 'Anna', ''), (2, 'P2', 'Müller', 'Hans', ''),"
    " (3, 'P3', 'mulder', 'Eva', ''), (4, 'P4', 'MULLER', 'Hans', ''),"
    " (5, 'P5', 'Muller', 'Hans', ''), (6, 'P6', 'Çelik', 'Ayşe', ''),"
    " (7, 'P7', 'Παπαδόπουλος', 'Νίκος', ''), (8, 'P8', 'Ábel', 'Zoltán', ''),"
    " (9, 'P9', 'abel', 'Anna', ''), (10, 'P10', 'Whitfield', 'Thomas', ''),"
    " (11, 'P11', 'Whitfield', 'Thomas', 'A'), (12, 'P12', 'WHITFIELD', 'THOMAS', 'B');";

std::vector<std::string> pids_in_key_order(const std::string& path) {
  SqliteConnection db(path);
  host::store::Query query(db.statement("SELECT pid FROM patient ORDER BY name_order, pid"));
  std::vector<std::string> pids;
  while (query.step()) pids.push_back(query.text(0));
  return pids;
}

int64_t number(const std::string& path, const char* sql) {
  SqliteConnection db(path);
  host::store::Query query(db.statement(sql));
  EXPECT_TRUE(query.step()) << sql;
  return query.integer(0);
}

TEST(NameOrder, FollowsTheConfiguredCollationBlindToCaseAndAccents) {
  struct Case {
    const char* collation;
    std::vector<std::string> pids;
  };
  const Case cases[] = {
      {"", {"P9", "P8", "P6", "P3", "P2", "P4", "P5", "P10", "P11", "P12", "P1", "P7"}},
      // The phonebook spells ü as ue: Müller comes before Mulder.
      {"de@collation=phonebook",
       {"P9", "P8", "P6", "P2", "P3", "P4", "P5", "P10", "P11", "P12", "P1", "P7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.collation);
    TempDatabase temp;
    temp.exec_raw(std::string("INSERT INTO setting (key, value) VALUES ('host.collation', '") +
                  c.collation + "');");
    temp.exec(kMixed);
    EXPECT_EQ(pids_in_key_order(temp.path()), c.pids);
  }
}

TEST(NameOrder, RowsTheShellAddedGetTheirKeysAtTheNextOpen) {
  TempDatabase temp;
  temp.exec_raw(kMixed);
  const char* missing = "SELECT count(*) FROM patient WHERE name_order IS NULL";
  {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(temp.path().c_str(), &raw), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, missing, -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), 12) << "no key before the open";
    sqlite3_finalize(statement);
    sqlite3_close(raw);
  }
  EXPECT_EQ(number(temp.path(), missing), 0);
  EXPECT_EQ(pids_in_key_order(temp.path()).front(), "P9");
}

TEST(NameOrder, AChangedCollationRebuildsEveryKey) {
  TempDatabase temp;
  temp.exec(kMixed);
  const std::vector<std::string> root = pids_in_key_order(temp.path());
  temp.exec_raw(
      "INSERT INTO setting (key, value) VALUES ('host.collation', 'de@collation=phonebook');");
  const std::vector<std::string> phonebook = pids_in_key_order(temp.path());
  EXPECT_NE(root, phonebook);
  EXPECT_EQ(phonebook[3], "P2") << "Müller as Mueller";
  EXPECT_EQ(number(temp.path(),
                   "SELECT count(*) FROM setting WHERE key = 'host.collation.keys'"
                   " AND value GLOB 'de@collation=phonebook *'"),
            1);
}

TEST_F(SampleStoreTest, SeeksTypedNamesBlindToCaseAndAccentsWithTheInitialAsItsOwnField) {
  db.exec(kMixed);
  struct Case {
    const char* key;  // in the host's set, WINDOWS-1252
    const char* pid;
  };
  const Case cases[] = {
      {"m\xfcl", "P3"},  // mül: the first of Mulder and the Müllers
      {"MUL", "P3"},
      {"Mul", "P3"},
      {"M\xfcller", "P2"},
      {"muller, hans", "P2"},
      {"Whitfield, Thomas A.", "P11"},  // as the list shows it
      {"Whitfield, Thomas A", "P11"},
      {"whitfield, thomas b", "P12"},
      {"Whitfield, Thomas", "P10"},
      {"Whitfield, Th", "P10"},
      {"\xc7"
       "elik",
       "P6"},  // Çelik
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    std::string key(c.key);
    key.resize(SAMPLE_STORE_NAME_KEY_LENGTH, '\0');
    EXPECT_EQ(SeekPatient(store, PATIENT_ORDER_NAME, key.c_str()), 0);
    EXPECT_EQ(current_pid(store), c.pid);
  }
}

// A version-1 file as labstore made them: the name index over NOCASE texts,
// and no index of each patient's samples newest first.
void make_version_1(const TempDatabase& temp) {
  temp.exec_raw(
      "DROP INDEX sample_of_patient_newest;"
      "DROP INDEX patient_name_order; ALTER TABLE patient DROP COLUMN name_order;"
      "CREATE INDEX patient_name_order ON patient (last_name, first_name, middle_initial, pid);"
      "PRAGMA user_version = 1;");
  temp.exec_raw(kMixed);
}

std::string open_error(const std::string& path) {
  try {
    SqliteConnection db(path);
  } catch (const host::store::StoreError& error) {
    return error.what();
  }
  return "";
}

TEST(NameOrder, AVersion1FileIsRefusedUntilUpgradedAndThenOpens) {
  TempDatabase temp;
  make_version_1(temp);
  const std::string before = store_test::file_bytes(temp.path());
  EXPECT_EQ(open_error(temp.path()),
            temp.path() + ": a host database of version 1; upgrade it with: labstore upgrade " +
                temp.path());
  EXPECT_EQ(store_test::file_bytes(temp.path()), before) << "refused, unchanged";

  const host::store::UpgradeOutcome outcome = host::store::upgrade_schema(temp.path());
  EXPECT_EQ(outcome.result, host::store::UpgradeResult::kDone) << outcome.message;
  EXPECT_EQ(open_error(temp.path()), "");
  EXPECT_EQ(number(temp.path(), "PRAGMA user_version"), host::store::kSchemaVersion);
  EXPECT_EQ(number(temp.path(), "SELECT count(*) FROM patient WHERE name_order IS NULL"), 0);
  EXPECT_EQ(pids_in_key_order(temp.path()).front(), "P9");

  const host::store::UpgradeOutcome again = host::store::upgrade_schema(temp.path());
  EXPECT_EQ(again.result, host::store::UpgradeResult::kNotAnEarlierVersion) << again.message;
}

TEST(NameOrder, AFailedUpgradeLeavesTheFileAsItWas) {
  TempDatabase temp;
  make_version_1(temp);
  const std::string before = store_test::file_bytes(temp.path());
  store_test::WriteLockHolder holder(temp.path());
  ASSERT_TRUE(holder.held());
  const host::store::UpgradeOutcome outcome = host::store::upgrade_schema(temp.path());
  EXPECT_EQ(outcome.result, host::store::UpgradeResult::kFailed) << outcome.message;
  EXPECT_EQ(holder.release(), 0);
  EXPECT_EQ(store_test::file_bytes(temp.path()), before);
  EXPECT_NE(open_error(temp.path()).find("a host database of version 1"), std::string::npos);
}

}  // namespace
