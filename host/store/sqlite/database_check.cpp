// The check opens the file read-write without writing (a read-only
// connection would leave the WAL side files behind), and closes it so
// that SQLite removes the side files it made. SQLite's integrity check is
// run in parts, so that a large file's check can tell how far it is: the
// quick check of the whole file's pages first (what a check of single
// tables leaves out), then the full check of each table with its indexes.
// Together they check what one whole integrity check does.
#include "host/store/sqlite/database_check.h"

#include <sqlite3.h>

#include <memory>
#include <set>

#include "host/store/sqlite/schema.h"
#include "host/store/sqlite/schema_check.h"
#include "host/store/sqlite/sqlite_connection.h"
#include "host/store/store_error.h"

namespace host::store {
namespace {

using host::progress::WorkProgress;

// SQLite's integrity check reports at most this many problems.
constexpr std::size_t kMostProblems = 20;

struct Lines {
  std::vector<std::string> lines;  // a failure's reason as the last
  bool failed = false;
};

// Each row of `sql`'s first column.
Lines lines_of(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
    return {{sqlite3_errmsg(db)}, true};
  }
  const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
  Lines result;
  int status = SQLITE_ROW;
  while ((status = sqlite3_step(raw)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    result.lines.emplace_back(text != nullptr ? text : "");
  }
  if (status != SQLITE_DONE) {
    result.lines.emplace_back(sqlite3_errmsg(db));
    result.failed = true;
  }
  return result;
}

std::string quoted(const std::string& name) {
  std::string result = "\"";
  for (const char c : name) result += c == '"' ? std::string("\"\"") : std::string(1, c);
  return result + "\"";
}

// The problems SQLite's integrity check finds, at most kMostProblems, each
// once (the file's and a table's part may both see a damaged page); one
// unit of "checking" for the file's pages, then one for each table.
std::vector<std::string> integrity_problems(sqlite3* db, WorkProgress& progress) {
  // A file whose tables cannot be listed gets the quick check alone, which
  // says why.
  const Lines tables =
      lines_of(db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY rowid");
  std::vector<std::string> parts{"PRAGMA quick_check(" + std::to_string(kMostProblems) + ")"};
  for (std::size_t i = 0; !tables.failed && i < tables.lines.size(); ++i) {
    parts.push_back("PRAGMA integrity_check(" + quoted(tables.lines[i]) + ")");
  }
  progress.begin("checking", static_cast<int64_t>(parts.size()));
  std::vector<std::string> problems;
  std::set<std::string> seen;
  int64_t done = 0;
  for (const std::string& part : parts) {
    for (const std::string& line : lines_of(db, part).lines) {
      if (line != "ok" && problems.size() < kMostProblems && seen.insert(line).second) {
        problems.push_back(line);
      }
    }
    progress.advance(++done);
  }
  return problems;
}

}  // namespace

DatabaseCheck check_database(const std::string& path, WorkProgress& progress) {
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
  const std::vector<std::string> problems = integrity_problems(raw, progress);
  if (problems.empty()) check.findings.push_back(path + ": integrity: ok");
  for (const std::string& problem : problems) {
    check.findings.push_back(path + ": integrity: " + problem);
  }
  check.sound = mismatch.empty() && problems.empty();
  return check;
}

}  // namespace host::store
