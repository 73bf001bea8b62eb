// The check opens the file read-write without writing (a read-only
// connection would leave the WAL side files behind), and closes it so
// that SQLite removes the side files it made.
#include "host/store/sqlite/database_check.h"

#include <sqlite3.h>

#include <memory>

#include "host/store/sqlite/schema.h"
#include "host/store/sqlite/schema_check.h"
#include "host/store/sqlite/sqlite_connection.h"
#include "host/store/store_error.h"

namespace host::store {
namespace {

// SQLite's integrity check reports at most this many problems.
constexpr int kMostProblems = 20;

std::vector<std::string> integrity_problems(sqlite3* db) {
  sqlite3_stmt* raw = nullptr;
  const std::string sql = "PRAGMA integrity_check(" + std::to_string(kMostProblems) + ")";
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
    return {sqlite3_errmsg(db)};
  }
  const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
  std::vector<std::string> problems;
  int status = SQLITE_ROW;
  while ((status = sqlite3_step(raw)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    const std::string line = text != nullptr ? text : "";
    if (line != "ok") problems.push_back(line);
  }
  if (status != SQLITE_DONE) problems.emplace_back(sqlite3_errmsg(db));
  return problems;
}

}  // namespace

DatabaseCheck check_database(const std::string& path) {
  DatabaseCheck check;
  sqlite3* raw = nullptr;
  const int status =
      sqlite3_open_v2(sqlite_file_name(path).c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
  if (status != SQLITE_OK) {
    check.findings.push_back(
        path + ": cannot open: " + (raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(status)));
    return check;
  }
  sqlite3_busy_timeout(raw, kBusyTimeoutMilliseconds);
  std::string mismatch;
  try {
    mismatch = schema_mismatch(raw);
  } catch (const StoreError& error) {
    mismatch = error.what();
  }
  check.findings.push_back(path + ": schema: " +
                           (mismatch.empty()
                                ? "a host database of version " + std::to_string(kSchemaVersion)
                                : mismatch));
  const std::vector<std::string> problems = integrity_problems(raw);
  if (problems.empty()) check.findings.push_back(path + ": integrity: ok");
  for (const std::string& problem : problems) {
    check.findings.push_back(path + ": integrity: " + problem);
  }
  check.sound = mismatch.empty() && problems.empty();
  return check;
}

}  // namespace host::store
