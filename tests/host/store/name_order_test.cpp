// Name order for people over the real store: the collation's order, the
// seeks as typed, keys for rows the shell added, a changed collation, and
// the upgrade of a version-1 file.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "host/store/open_connection.h"
#include "host/store/sqlite/schema.h"
#include "host/store/sqlite/schema_upgrade.h"
#include "host/store/sqlite/sqlite_connection.h"
#include "host/store/store_error.h"
#include "hostapi/sample_store.h"
#include "sample_store_fixture.h"
#include "scratch_directory.h"
#include "temp_database.h"
#include "test_backend.h"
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
  const auto db = host::store::open_connection(path);
  host::store::Query query(db->statement("SELECT pid FROM patient ORDER BY name_order, pid"));
  std::vector<std::string> pids;
  while (query.step()) pids.push_back(query.text(0));
  return pids;
}

int64_t number(const std::string& path, const char* sql) {
  const auto db = host::store::open_connection(path);
  host::store::Query query(db->statement(sql));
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

// On PostgreSQL the next open that may write patient: the owner's, as
// labstore's.
TEST(NameOrder, RowsTheShellAddedGetTheirKeysAtTheNextOpen) {
  TempDatabase temp;
  temp.exec_raw(kMixed);
  const char* missing = "SELECT count(*) FROM patient WHERE name_order IS NULL";
  EXPECT_EQ(temp.value(missing), "12") << "no key before the open";
  EXPECT_EQ(number(temp.owner_path(), missing), 0);
  EXPECT_EQ(pids_in_key_order(temp.path()).front(), "P9");
}

// More patients than one batch of key writes, the last batch part full.
TEST(NameOrder, EveryPatientOfAManyGetsItsKey) {
  TempDatabase temp;
  constexpr int kPatients = 450;
  std::string rows = "INSERT INTO patient (unique_id, pid, last_name) VALUES";
  std::vector<std::string> by_name;
  for (int i = 1; i <= kPatients; ++i) {
    // Names run against the PIDs: N0450 for P1 down to N0001 for P450.
    char name[8];
    std::snprintf(name, sizeof name, "N%04d", kPatients + 1 - i);
    rows += std::string(i > 1 ? "," : "") + " (" + std::to_string(i) + ", 'P" + std::to_string(i) +
            "', '" + name + "')";
    by_name.insert(by_name.begin(), "P" + std::to_string(i));
  }
  temp.exec_raw(rows);
  EXPECT_EQ(number(temp.owner_path(), "SELECT count(*) FROM patient WHERE name_order IS NULL"), 0);
  EXPECT_EQ(pids_in_key_order(temp.path()), by_name);
}

TEST(NameOrder, AChangedCollationRebuildsEveryKey) {
  TempDatabase temp;
  temp.exec(kMixed);
  const std::vector<std::string> root = pids_in_key_order(temp.path());
  temp.exec_raw(
      "INSERT INTO setting (key, value) VALUES ('host.collation', 'de@collation=phonebook');");
  const std::vector<std::string> phonebook = pids_in_key_order(temp.owner_path());
  EXPECT_NE(root, phonebook);
  EXPECT_EQ(phonebook[3], "P2") << "Müller as Mueller";
  EXPECT_EQ(number(temp.path(),
                   "SELECT count(*) FROM setting WHERE key = 'host.collation.keys'"
                   " AND value LIKE 'de@collation=phonebook %'"),
            1);
}

// A desk on PostgreSQL may not write patient: where the keys are missing or
// were made under another collation it refuses to open, since its moves by
// name would skip or misplace patients, and says what makes them; keys that
// are right under a stamp of another ICU build do. On SQLite every open
// makes the keys itself.
TEST(NameOrder, ADeskOpensOnlyOnKeysItCanOrderBy) {
  const char* kStamp = "SELECT value FROM setting WHERE key = 'host.collation.keys'";
  struct Case {
    const char* what;
    std::function<std::string(const TempDatabase&)> change;  // SQL run alone once keyed
    bool refused_on_postgresql;
  };
  const Case cases[] = {
      {"a patient without a key",
       [](const TempDatabase&) {
         return "INSERT INTO patient (unique_id, pid, last_name) VALUES (20, 'P20', 'Zwick')";
       },
       true},
      {"another collation",
       [](const TempDatabase&) {
         return "INSERT INTO setting (key, value) VALUES ('host.collation', "
                "'de@collation=phonebook')";
       },
       true},
      {"a stamp of another ICU build",
       [kStamp](const TempDatabase& temp) {
         const std::string stamp = temp.value(kStamp);
         return "UPDATE setting SET value = '" + stamp.substr(0, stamp.rfind(" icu ")) +
                " icu 0.1' WHERE key = 'host.collation.keys'";
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDatabase temp;
    temp.exec(kMixed);
    temp.exec_raw(c.change(temp));
    const bool refused = c.refused_on_postgresql && store_test::on_postgresql();
    std::string message;
    try {
      pids_in_key_order(temp.path());
    } catch (const host::store::StoreError& error) {
      message = error.what();
    }
    EXPECT_EQ(message, refused ? temp.path() +
                                     ": the patients' name order keys are missing or were made "
                                     "under another collation; make them with: labstore upgrade " +
                                     temp.path()
                               : "");
    // The owner's open (labstore's) makes them; then the desk opens.
    EXPECT_EQ(number(temp.owner_path(), "SELECT count(*) FROM patient WHERE name_order IS NULL"),
              0);
    EXPECT_EQ(pids_in_key_order(temp.path()).front(), "P9");
  }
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
      "DROP TABLE owner_switch; DROP INDEX sample_of_patient_newest;"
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
  EXPECT_EQ(again.result, host::store::UpgradeResult::kAlreadyCurrent) << again.message;
  EXPECT_NE(again.message.find("nothing to do"), std::string::npos) << again.message;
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
