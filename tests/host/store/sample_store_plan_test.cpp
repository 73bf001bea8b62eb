// How the sample store reaches the database: every move and list read runs
// exactly one statement, every getter none, and each statement it prepares
// walks an index (EXPLAIN QUERY PLAN), so a move costs O(log n). The one sort
// is of a single patient's samples.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "host/store/shared_connection.h"
#include "host/store/sqlite/sqlite_connection.h"
#include "hostapi/sample_store.h"
#include "sample_store_fixture.h"

namespace {

using store_test::padded;
using store_test::SampleStoreTest;

int count_statement(unsigned, void* counter, void*, void*) {
  ++*static_cast<int*>(counter);
  return 0;
}

// What is wrong with the plan of `sql`, or "" when every table it reads is
// reached through an index, with no sort, and any index walk without a
// range ends at a LIMIT.
std::string plan_fault(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* plan = nullptr;
  if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &plan, nullptr) !=
      SQLITE_OK) {
    return sqlite3_errmsg(db);
  }
  const bool limited = sql.find(" LIMIT ") != std::string::npos;
  std::string fault;
  int table_reads = 0;
  while (fault.empty() && sqlite3_step(plan) == SQLITE_ROW) {
    const std::string detail = reinterpret_cast<const char*>(sqlite3_column_text(plan, 3));
    const bool search = detail.rfind("SEARCH ", 0) == 0;
    const bool scan = detail.rfind("SCAN ", 0) == 0;
    const bool of_subquery = detail.find("subquery") != std::string::npos;
    if (detail.find("TEMP B-TREE") != std::string::npos) fault = "sorts: " + detail;
    if (detail.find("AUTOMATIC") != std::string::npos) fault = "builds an index: " + detail;
    if ((search || scan) && !of_subquery) {
      ++table_reads;
      if (detail.find(" USING ") == std::string::npos) fault = "reads a table: " + detail;
      if (scan && !limited) fault = "walks a whole index: " + detail;
    }
  }
  sqlite3_finalize(plan);
  if (fault.empty() && table_reads == 0) fault = "reads no table?";
  return fault;
}

// The plan's lines, one per step.
std::string plan_of(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* plan = nullptr;
  if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &plan, nullptr) !=
      SQLITE_OK) {
    return sqlite3_errmsg(db);
  }
  std::string lines;
  while (sqlite3_step(plan) == SQLITE_ROW) {
    lines.append(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3))).append("\n");
  }
  sqlite3_finalize(plan);
  return lines;
}

// A patient's samples come newest first, the order of the index
// sample_of_patient_newest, which also holds each sample's state: the list
// reads the patient's entries in that order, stops at the caller's slots
// and sorts nothing, however many samples the patient has.
constexpr const char* kPatientSamplesPlan =
    "SEARCH sample USING COVERING INDEX sample_of_patient_newest (patient_unique=?)\n";

TEST_F(SampleStoreTest, MovesAndListsRunOneIndexedStatementAndGettersNone) {
  db.exec(
      "INSERT INTO patient (unique_id, pid, last_name, birth_date) VALUES (1, 'P1', 'A', 19700101),"
      " (2, 'P2', 'B', NULL), (3, 'P3', 'C', NULL);"
      "INSERT INTO sample (unique_id, sample_id, patient_unique) VALUES (1, 'S1', 1),"
      " (2, 'S2', 1), (3, 'S3', 2);"
      "INSERT INTO visit (unique_id, patient_unique, visit_id) VALUES (1, 1, 'V1');"
      "INSERT INTO sample_proc (sample_unique, position, procno) VALUES (1, 1, 10);");
  sqlite3* connection = host::store::as_sqlite(host::store::shared_connection()).handle();
  int statements = 0;
  sqlite3_trace_v2(connection, SQLITE_TRACE_STMT, count_statement, &statements);

  const std::string p2 = padded("P2", 20), s2 = padded("S2", 20);
  char text[32];
  uint32_t number = 0, slots[4];
  int32_t kind = 0;
  uint8_t state = 0;
  unsigned char visits[VISIT_ENTRY_SIZE * 2];
  struct Call {
    const char* name;
    std::function<int32_t()> call;
    int statements;
  };
  const Call calls[] = {
      {"NextPatient fails without a current one",
       [&] { return NextPatient(store, 0) == 0 ? 1 : 0; }, 0},
      {"FirstPatient pid", [&] { return FirstPatient(store, 0); }, 1},
      {"NextPatient pid", [&] { return NextPatient(store, 0); }, 1},
      {"PrevPatient pid", [&] { return PrevPatient(store, 0); }, 1},
      {"LastPatient pid", [&] { return LastPatient(store, 0); }, 1},
      {"SeekPatient pid", [&] { return SeekPatient(store, 0, p2.c_str()); }, 1},
      {"FirstPatient name", [&] { return FirstPatient(store, 1); }, 1},
      {"NextPatient name", [&] { return NextPatient(store, 1); }, 1},
      {"LastPatient name", [&] { return LastPatient(store, 1); }, 1},
      {"PrevPatient name", [&] { return PrevPatient(store, 1); }, 1},
      {"SeekPatient name", [&] { return SeekPatient(store, 1, "A"); }, 1},
      {"FindPatientByUnique", [&] { return FindPatientByUnique(store, 1); }, 1},
      {"FindPatientByPid", [&] { return FindPatientByPid(store, p2.c_str()); }, 1},
      {"FindPatientByUnique", [&] { return FindPatientByUnique(store, 1); }, 1},
      {"GetPatientListCode", [&] { return GetPatientListCode(store, text) == 7 ? 0 : 1; }, 0},
      {"GetPatientUnique", [&] { return GetPatientUnique(store, &number); }, 0},
      {"GetPatientPid", [&] { return GetPatientPid(store, text); }, 0},
      {"GetPatientListText", [&] { return GetPatientListText(store, text); }, 0},
      {"GetPatientLastName", [&] { return GetPatientLastName(store, text); }, 0},
      {"GetPatientFirstName", [&] { return GetPatientFirstName(store, text); }, 0},
      {"GetPatientMiddleInitial", [&] { return GetPatientMiddleInitial(store, text); }, 0},
      {"GetPatientBirthDate", [&] { return GetPatientBirthDate(store, &kind, &number); }, 0},
      {"GetPatientSamples", [&] { return GetPatientSamples(store, 1, 1, slots, 4); }, 1},
      {"GetPatientVisits", [&] { return GetPatientVisits(store, visits, 2); }, 1},
      {"FirstSample", [&] { return FirstSample(store); }, 1},
      {"NextSample", [&] { return NextSample(store); }, 1},
      {"LastSample", [&] { return LastSample(store); }, 1},
      {"PrevSample", [&] { return PrevSample(store); }, 1},
      {"SeekSample", [&] { return SeekSample(store, s2.c_str()); }, 1},
      // S2's patient came with it in the move's one statement.
      {"FindPatientByUnique of the sample's patient", [&] { return FindPatientByUnique(store, 1); },
       0},
      {"FindSampleById", [&] { return FindSampleById(store, s2.c_str()); }, 1},
      {"FindSampleByUnique", [&] { return FindSampleByUnique(store, 1); }, 1},
      {"FindPatientByUnique after a find of the sample",
       [&] { return FindPatientByUnique(store, 1); }, 1},
      {"GetSampleUnique", [&] { return GetSampleUnique(store, &number); }, 0},
      {"GetSamplePatientUnique", [&] { return GetSamplePatientUnique(store, &number); }, 0},
      {"GetSampleDate", [&] { return GetSampleDate(store, &number); }, 0},
      {"GetSampleId", [&] { return GetSampleId(store, text); }, 0},
      {"GetSampleState", [&] { return GetSampleState(store, &state); }, 0},
      {"GetSampleProcs", [&] { return GetSampleProcs(store, slots, 4, 0, 0, 0, 0, 0, 0); }, 1},
  };
  for (const Call& c : calls) {
    statements = 0;
    EXPECT_EQ(c.call(), 0) << c.name;
    EXPECT_EQ(statements, c.statements) << c.name;
  }
  sqlite3_trace_v2(connection, 0, nullptr, nullptr);

  // Every statement the store prepared on the connection, kept for reuse.
  std::vector<std::string> prepared;
  for (sqlite3_stmt* s = sqlite3_next_stmt(connection, nullptr); s != nullptr;
       s = sqlite3_next_stmt(connection, s)) {
    const std::string sql = sqlite3_sql(s);
    if (sql != "BEGIN" && sql != "COMMIT") prepared.push_back(sql);  // the held read snapshot
  }
  // Twelve patient moves (five per order and two finds), seven sample moves
  // and three lists.
  EXPECT_EQ(prepared.size(), 22u);
  int patient_sample_lists = 0;
  for (const std::string& sql : prepared) {
    if (sql.find("FROM sample WHERE patient_unique") != std::string::npos) {
      ++patient_sample_lists;
      EXPECT_EQ(plan_of(connection, sql), kPatientSamplesPlan) << sql;
    } else {
      EXPECT_EQ(plan_fault(connection, sql), "") << sql;
    }
  }
  EXPECT_EQ(patient_sample_lists, 1);
}

}  // namespace
