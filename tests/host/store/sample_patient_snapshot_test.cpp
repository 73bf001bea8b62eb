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

// The samples a move read ahead answer the next moves only within the
// snapshot they came from: there the moves find what a statement would.
TEST_F(SampleStoreTest, SamplesReadAheadAnswerTheNextMovesOnlyWithinTheirSnapshot) {
  db.exec(
      "INSERT INTO patient (unique_id, pid, last_name) VALUES (1, 'P1', 'Read');"
      "INSERT INTO sample (unique_id, sample_id, patient_unique) VALUES (1, 'S1', 1),"
      " (2, 'S2', 1), (3, 'S3', 1), (4, 'S4', 1), (5, 'S5', 1);");
  struct Case {
    const char* what;
    std::function<void()> change;  // after the second sample's move
    const char* moves;             // N next, P previous
    const char* landed;            // where each move left the current sample
  };
  const Case cases[] = {
      {"nothing changed", [] {}, "NNNN", "S3 S4 S5 S5"},
      {"turning back", [] {}, "NPPP", "S3 S2 S1 S1"},
      {"another connection's write",
       [&] {
         db.exec_raw(
             "INSERT INTO sample (unique_id, sample_id, patient_unique) VALUES (6, 'S2a', 1);"
             "DELETE FROM sample WHERE unique_id = 4");
       },
       "NNNN", "S3 S4 S5 S5"},
      {"another connection's write, then a settings write",
       [&] {
         db.exec_raw(
             "INSERT INTO sample (unique_id, sample_id, patient_unique) VALUES (7, 'S2b', 1);"
             "DELETE FROM sample WHERE unique_id = 5");
         ASSERT_EQ(WriteSetting("snapshot.test", "read ahead"), 0);
       },
       "NNNN", "S2a S2b S3 S3"},
      // ... and when a read has begun the next snapshot before the move.
      {"another connection's write, a settings write, then a read",
       [&] {
         db.exec_raw(
             "INSERT INTO sample (unique_id, sample_id, patient_unique) VALUES (8, 'S2c', 1);"
             "DELETE FROM sample WHERE unique_id = 3");
         ASSERT_EQ(WriteSetting("snapshot.test", "read ahead again"), 0);
         uint32_t procs[2];
         ASSERT_EQ(GetSampleProcs(store, procs, 2, 0, 0, 0, 0, 0, 0), 0);
       },
       "NNNN", "S2a S2b S2c S2c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(FirstSample(store), 0);
    ASSERT_EQ(NextSample(store), 0);
    c.change();
    std::string landed;
    for (const char* move = c.moves; *move != '\0'; ++move) {
      (*move == 'N' ? NextSample(store) : PrevSample(store));
      landed += (landed.empty() ? "" : " ") + store_test::current_sample_id(store);
    }
    EXPECT_EQ(landed, c.landed);
  }
}

// So do the patients read ahead, in either order (their names sort as their
// PIDs do).
class PatientsReadAhead : public SampleStoreTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(PatientsReadAhead, AnswerTheNextMovesOnlyWithinTheirSnapshot) {
  const int32_t order = GetParam();
  db.exec(
      "INSERT INTO patient (unique_id, pid, last_name) VALUES (1, 'P1', 'Ash'), (2, 'P2', 'Birch'),"
      " (3, 'P3', 'Cedar'), (4, 'P4', 'Dogwood'), (5, 'P5', 'Elm');");
  struct Case {
    const char* what;
    std::function<void()> change;  // after the second patient's move
    const char* moves;             // N next, P previous
    const char* landed;            // where each move left the current patient
  };
  const Case cases[] = {
      {"nothing changed", [] {}, "NNNN", "P3 P4 P5 P5"},
      {"turning back", [] {}, "NPPP", "P3 P2 P1 P1"},
      {"another connection's write",
       [&] { db.exec("INSERT INTO patient (unique_id, pid, last_name) VALUES (6, 'P2a', 'Box')"); },
       "NNN", "P3 P4 P5"},
      {"another connection's write, a settings write, then a read",
       [&] {
         db.exec("INSERT INTO patient (unique_id, pid, last_name) VALUES (7, 'P2b', 'Bramble')");
         ASSERT_EQ(WriteSetting("snapshot.test", "patients ahead"), 0);
         char value[SETTINGS_VALUE_CAPACITY];
         ASSERT_EQ(ReadSetting("snapshot.test", value), 0);
       },
       "NNN", "P2a P2b P3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(FirstPatient(store, order), 0);
    ASSERT_EQ(NextPatient(store, order), 0);
    c.change();
    std::string landed;
    for (const char* move = c.moves; *move != '\0'; ++move) {
      (*move == 'N' ? NextPatient(store, order) : PrevPatient(store, order));
      landed += (landed.empty() ? "" : " ") + store_test::current_pid(store);
    }
    EXPECT_EQ(landed, c.landed);
  }
}

INSTANTIATE_TEST_SUITE_P(Orders, PatientsReadAhead,
                         ::testing::Values(PATIENT_ORDER_PID, PATIENT_ORDER_NAME),
                         [](const ::testing::TestParamInfo<int32_t>& case_info) {
                           return case_info.param == PATIENT_ORDER_PID ? "ByPid" : "ByName";
                         });

}  // namespace
