// The patient a sample move read with the sample answers a find of that
// patient only while the snapshot it came from holds.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>

#include "host/store/shared_connection.h"
#include "host/store/sqlite/sqlite_connection.h"
#include "hostapi/sample_store.h"
#include "hostapi/settings_store.h"
#include "sample_store_fixture.h"
#include "test_backend.h"

namespace {

using store_test::SampleStoreTest;
using store_test::trimmed;

std::string current_last_name(SampleStore* store) {
  char text[SAMPLE_STORE_NAME_LENGTH];
  if (GetPatientLastName(store, text) != 0) return "<none>";
  return trimmed(std::string(text, sizeof text));
}

void rename_patient_1(sqlite3* db, const std::string& name) {
  const std::string sql = "UPDATE patient SET last_name = '" + name + "' WHERE unique_id = 1";
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
}

TEST_F(SampleStoreTest, ThePatientReadWithASampleAnswersOnlyWithinItsSnapshot) {
  db.exec(
      "INSERT INTO patient (unique_id, pid, last_name) VALUES (1, 'P1', 'Read'), (2, 'P2', 'Two');"
      "INSERT INTO sample (unique_id, sample_id, patient_unique) VALUES (1, 'S1', 1),"
      " (2, 'S2', 2);");
  struct Case {
    const char* what;
    std::function<void()> change;  // between the sample's move and the find
    uint32_t find;
    const char* last_name;
    bool sqlite_only = false;  // writes on the store's own connection, as a desk cannot
  };
  const Case cases[] = {
      {"nothing changed", [] {}, 1, "Read"},
      {"another sample's patient", [] {}, 2, "Two"},
      // The held snapshot does not see it, read with the sample or not.
      {"another connection's write",
       [&] {
         db.exec_raw(
             "UPDATE patient SET last_name = 'Late'"
             " WHERE unique_id = 1");
       },
       1, "Read"},
      // A settings write ends the held read: the find sees the newest rows.
      {"a settings write",
       [] {
         host::store::settings_connection().write_at_once([] {
           rename_patient_1(host::store::as_sqlite(host::store::settings_connection()).handle(),
                            "Settings");
         });
       },
       1, "Settings", true},
      {"another connection's write, then a settings write",
       [&] {
         db.exec_raw("UPDATE patient SET last_name = 'Elsewhere' WHERE unique_id = 1");
         ASSERT_EQ(WriteSetting("snapshot.test", "written"), 0);
       },
       1, "Elsewhere"},
      // ... and still when another read has begun the next snapshot since.
      {"a settings write, then a read",
       [this] {
         host::store::settings_connection().write_at_once([] {
           rename_patient_1(host::store::as_sqlite(host::store::settings_connection()).handle(),
                            "Then read");
         });
         uint32_t procs[2];
         ASSERT_EQ(GetSampleProcs(store, procs, 2, 0, 0, 0, 0, 0, 0), 0);
       },
       1, "Then read", true},
      {"another connection's write, a settings write, then a read",
       [&] {
         db.exec_raw("UPDATE patient SET last_name = 'Read after' WHERE unique_id = 1");
         ASSERT_EQ(WriteSetting("snapshot.test", "written again"), 0);
         uint32_t procs[2];
         ASSERT_EQ(GetSampleProcs(store, procs, 2, 0, 0, 0, 0, 0, 0), 0);
       },
       1, "Read after"},
      {"a write on the store's own connection",
       [] {
         rename_patient_1(host::store::as_sqlite(host::store::shared_connection()).handle(), "Own");
       },
       1, "Own", true},
  };
  for (const Case& c : cases) {
    if (c.sqlite_only && store_test::on_postgresql()) continue;
    SCOPED_TRACE(c.what);
    ASSERT_EQ(FirstSample(store), 0);
    c.change();
    ASSERT_EQ(FindPatientByUnique(store, c.find), 0);
    EXPECT_EQ(current_last_name(store), c.last_name);
  }
}

}  // namespace
