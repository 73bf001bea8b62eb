// The probes' statements, on a read-only connection of their own.
#include "bench_probes.h"

#include <sqlite3.h>

namespace bench {
namespace {

// The statement's first row, handed to `read`; false without one.
template <typename Read>
bool first_row(const std::string& path, const char* sql, Read read) {
  sqlite3* db = nullptr;
  sqlite3_stmt* statement = nullptr;
  bool found = false;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    read(statement);
    found = true;
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return found;
}

std::string text(sqlite3_stmt* statement, int column) {
  const unsigned char* bytes = sqlite3_column_text(statement, column);
  return bytes != nullptr ? reinterpret_cast<const char*>(bytes) : "";
}

}  // namespace

Middle read_middle(const std::string& path) {
  Middle middle;
  // The demo numbers its samples in ID order: the middle unique is the
  // middle ID, found by the index, not by a scan.
  first_row(path,
            "SELECT s.sample_id, p.pid, s.unique_id FROM sample s JOIN patient p"
            " ON p.unique_id = s.patient_unique WHERE s.unique_id >="
            " (SELECT (min(unique_id) + max(unique_id)) / 2 FROM sample)"
            " ORDER BY s.unique_id LIMIT 1",
            [&](sqlite3_stmt* row) {
              middle.sample_id = text(row, 0);
              middle.pid = text(row, 1);
              middle.sample = static_cast<uint32_t>(sqlite3_column_int64(row, 2));
            });
  return middle;
}

uint32_t patient_with_visits(const std::string& path, int visits) {
  uint32_t patient = 0;
  // visit_of_patient yields the visits patient by patient: the grouping
  // streams, and stops at the first patient that has enough.
  const std::string sql =
      "SELECT patient_unique FROM visit GROUP BY patient_unique HAVING count(*) >= " +
      std::to_string(visits) + " LIMIT 1";
  first_row(path, sql.c_str(), [&](sqlite3_stmt* row) {
    patient = static_cast<uint32_t>(sqlite3_column_int64(row, 0));
  });
  return patient;
}

}  // namespace bench
