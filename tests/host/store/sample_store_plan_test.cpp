// How the sample store reaches the database: every move and list read runs
// exactly one statement, every getter none, and each statement it prepares
// walks an index, so a move costs O(log n), and sorts nothing: the patient's
// samples come in the order of an index of their own. Told on SQLite by
// EXPLAIN QUERY PLAN, on PostgreSQL by EXPLAIN of the statement's generic
// plan with sequential scans and sorts priced out, so that one shows only
// where no index serves.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/store/shared_connection.h"
#if defined(STORE_TEST_POSTGRESQL)
#include <libpq-fe.h>

#include "host/store/postgresql/pg_connection.h"
#endif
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

// Whether a SEARCH or SCAN step reads one of the store's tables (by its
// name or the alias the statements give it).
bool names_a_table(const std::string& detail) {
  std::istringstream words(detail);
  std::string step, name;
  words >> step >> name;
  static const std::set<std::string> kTables{
      "patient", "sample",    "sample_proc", "visit", "proc", "site", "panel_member",
      "passwds", "id_format", "setting",     "p",     "s",    "m"};
  return kTables.contains(name);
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
    // A step over a subquery's rows (however the plan labels it) reads no
    // table of its own: the subquery's steps are counted themselves.
    const bool of_subquery = !names_a_table(detail);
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

// What a backend tells of the statements the store runs on its connection.
class StatementProbe {
 public:
  virtual ~StatementProbe() = default;
  virtual void start_counting() {}
  virtual void stop_counting() {}
  // Statements run since counting started.
  virtual int64_t statements_run() = 0;
  // Every statement the store prepared on the connection, kept for reuse.
  virtual std::vector<std::string> prepared() = 0;
  // What is wrong with the plan of `sql`, "" when nothing.
  virtual std::string plan_fault(const std::string& sql) = 0;
  virtual std::string patient_samples_plan_fault(const std::string& sql) = 0;
};

class SqliteProbe final : public StatementProbe {
 public:
  explicit SqliteProbe(sqlite3* connection) : connection_(connection) {}
  void start_counting() override {
    sqlite3_trace_v2(connection_, SQLITE_TRACE_STMT, count_statement, &statements_);
  }
  void stop_counting() override { sqlite3_trace_v2(connection_, 0, nullptr, nullptr); }
  int64_t statements_run() override { return statements_; }
  std::vector<std::string> prepared() override {
    std::vector<std::string> texts;
    for (sqlite3_stmt* s = sqlite3_next_stmt(connection_, nullptr); s != nullptr;
         s = sqlite3_next_stmt(connection_, s)) {
      const std::string sql = sqlite3_sql(s);
      if (sql != "BEGIN" && sql != "COMMIT") texts.push_back(sql);  // the held read snapshot
    }
    return texts;
  }
  std::string plan_fault(const std::string& sql) override { return ::plan_fault(connection_, sql); }
  std::string patient_samples_plan_fault(const std::string& sql) override {
    const std::string plan = plan_of(connection_, sql);
    return plan == kPatientSamplesPlan ? "" : "plan: " + plan;
  }

 private:
  sqlite3* connection_;
  int statements_ = 0;
};

#if defined(STORE_TEST_POSTGRESQL)
// Runs `sql` on the store's own session, out of its statement cache: the
// rows as text, or the server's reason in the first row's only column.
std::vector<std::string> pg_rows(pg_conn* connection, const std::string& sql) {
  PGresult* result = PQexec(connection, sql.c_str());
  std::vector<std::string> rows;
  if (PQresultStatus(result) != PGRES_TUPLES_OK && PQresultStatus(result) != PGRES_COMMAND_OK) {
    rows.push_back(std::string("failed: ") + PQresultErrorMessage(result));
  } else {
    for (int row = 0; row < PQntuples(result); ++row) rows.push_back(PQgetvalue(result, row, 0));
  }
  PQclear(result);
  return rows;
}

// Counts executions by the plans the session's prepared statements used:
// each run of one takes either a custom or the generic plan.
class PgProbe final : public StatementProbe {
 public:
  // What the open prepared (its checks of the name order keys) is no move's.
  explicit PgProbe(pg_conn* connection)
      : connection_(connection),
        opened_(pg_rows(connection_, "SELECT count(*) FROM pg_prepared_statements").at(0)) {}
  int64_t statements_run() override {
    const std::vector<std::string> count = pg_rows(
        connection_,
        "SELECT coalesce(sum(generic_plans + custom_plans), 0) FROM pg_prepared_statements");
    return count.size() == 1 ? std::stoll(count[0]) : -1;
  }
  std::vector<std::string> prepared() override {
    return pg_rows(connection_,
                   "SELECT statement FROM pg_prepared_statements"
                   " ORDER BY prepare_time OFFSET " +
                       opened_);
  }
  std::string plan_fault(const std::string& sql) override {
    const std::string plan = plan_of(sql);
    if (plan.find("Seq Scan") != std::string::npos) return "reads a table: " + plan;
    if (plan.find("Sort") != std::string::npos) return "sorts: " + plan;
    if (plan.find("Index") == std::string::npos) return "uses no index: " + plan;
    return "";
  }
  std::string patient_samples_plan_fault(const std::string& sql) override {
    const std::string fault = plan_fault(sql);
    if (!fault.empty()) return fault;
    const std::string plan = plan_of(sql);
    return plan.find("using sample_of_patient_newest on sample") != std::string::npos
               ? ""
               : "not by sample_of_patient_newest: " + plan;
  }

 private:
  pg_conn* connection_;
  std::string opened_;  // statements prepared before the probe

  // The generic plan of the prepared statement whose text is `sql`.
  std::string plan_of(const std::string& sql) {
    std::string literal = "'";
    for (const char c : sql) literal += c == '\'' ? std::string("''") : std::string(1, c);
    literal += "'";
    const std::vector<std::string> found = pg_rows(
        connection_,
        "SELECT name || CASE WHEN cardinality(parameter_types) = 0 THEN '' ELSE '(' ||"
        " array_to_string(array_fill('NULL'::text, ARRAY[cardinality(parameter_types)]), ', ')"
        " || ')' END FROM pg_prepared_statements WHERE statement = " +
            literal);
    if (found.size() != 1) return "not prepared once";
    pg_rows(connection_,
            "SET plan_cache_mode = force_generic_plan; SET enable_seqscan = off;"
            " SET enable_sort = off");
    std::string plan;
    for (const std::string& line : pg_rows(connection_, "EXPLAIN EXECUTE " + found[0])) {
      plan += line + "\n";
    }
    pg_rows(connection_, "RESET plan_cache_mode; RESET enable_seqscan; RESET enable_sort");
    return plan;
  }
};
#endif

std::unique_ptr<StatementProbe> probe_of(host::store::Connection& connection) {
#if defined(STORE_TEST_POSTGRESQL)
  if (auto* pg = dynamic_cast<host::store::PgConnection*>(&connection); pg != nullptr) {
    return std::make_unique<PgProbe>(pg->handle());
  }
#endif
  return std::make_unique<SqliteProbe>(host::store::as_sqlite(connection).handle());
}

TEST_F(SampleStoreTest, MovesAndListsRunOneIndexedStatementAndGettersNone) {
  db.exec(
      "INSERT INTO patient (unique_id, pid, last_name, birth_date) VALUES (1, 'P1', 'A', 19700101),"
      " (2, 'P2', 'B', NULL), (3, 'P3', 'C', NULL);"
      "INSERT INTO sample (unique_id, sample_id, patient_unique) VALUES (1, 'S1', 1),"
      " (2, 'S2', 1), (3, 'S3', 2);"
      "INSERT INTO visit (unique_id, patient_unique, visit_id) VALUES (1, 1, 'V1');"
      "INSERT INTO sample_proc (sample_unique, position, procno) VALUES (1, 1, 10);");
  const std::unique_ptr<StatementProbe> probe = probe_of(host::store::shared_connection());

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
  probe->start_counting();
  for (const Call& c : calls) {
    const int64_t before = probe->statements_run();
    EXPECT_EQ(c.call(), 0) << c.name;
    EXPECT_EQ(probe->statements_run() - before, c.statements) << c.name;
  }
  probe->stop_counting();

  // Twelve patient moves (five per order and two finds), seven sample moves
  // and three lists.
  const std::vector<std::string> prepared = probe->prepared();
  EXPECT_EQ(prepared.size(), 22u);
  int patient_sample_lists = 0;
  for (const std::string& sql : prepared) {
    if (sql.find("FROM sample WHERE patient_unique") != std::string::npos) {
      ++patient_sample_lists;
      EXPECT_EQ(probe->patient_samples_plan_fault(sql), "") << sql;
    } else {
      EXPECT_EQ(probe->plan_fault(sql), "") << sql;
    }
  }
  EXPECT_EQ(patient_sample_lists, 1);
}

}  // namespace
