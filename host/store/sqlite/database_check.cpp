// The check opens the file read-write without writing (a read-only
// connection would leave the WAL side files behind), and closes it so
// that SQLite removes the side files it made. SQLite's integrity check is
// run in parts, so that a large file's check can tell how far it is: the
// quick check of the whole file's pages first (what a check of single
// tables leaves out), then the full check of each table with its indexes.
// Together they check what one whole integrity check does. Then the rows
// are searched for any that break the schema's constraints: a file keeps
// its references only for a connection that asks it to, and a file whose
// constraint was dropped keeps nothing.
#include "host/store/sqlite/database_check.h"

#include <sqlite3.h>

#include <memory>
#include <set>
#include <utility>

#include "host/store/broken_rows.h"
#include "host/store/database_files.h"
#include "host/store/sqlite/schema.h"
#include "host/store/sqlite/schema_check.h"
#include "host/store/sqlite/schema_shape_reader.h"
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
// unit of "checking" for the file's pages, then one for each table, with
// `later_units` after them in the stage; `done` counts the units done.
std::vector<std::string> integrity_problems(sqlite3* db, WorkProgress& progress,
                                            int64_t later_units, int64_t& done) {
  // A file whose tables cannot be listed gets the quick check alone, which
  // says why.
  const Lines tables =
      lines_of(db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY rowid");
  std::vector<std::string> parts{"PRAGMA quick_check(" + std::to_string(kMostProblems) + ")"};
  for (std::size_t i = 0; !tables.failed && i < tables.lines.size(); ++i) {
    parts.push_back("PRAGMA integrity_check(" + quoted(tables.lines[i]) + ")");
  }
  progress.begin("checking", static_cast<int64_t>(parts.size()) + later_units);
  std::vector<std::string> problems;
  std::set<std::string> seen;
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

// Every row of `sql`, NULL as none; throws StoreError.
TextRows text_rows(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
    throw StoreError(sqlite3_errmsg(db));
  }
  const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
  TextRows rows;
  int status = SQLITE_ROW;
  while ((status = sqlite3_step(raw)) == SQLITE_ROW) {
    auto& row = rows.emplace_back();
    for (int c = 0; c < sqlite3_column_count(raw); ++c) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, c));
      row.push_back(text != nullptr ? std::optional<std::string>(text) : std::nullopt);
    }
  }
  if (status != SQLITE_DONE) throw StoreError(sqlite3_errmsg(db));
  return rows;
}

// The searches for rows that break the schema's constraints, in a file of
// the schema's version (another version's constraints are not these).
std::vector<RowSearch> row_searches(sqlite3* db, std::string& why_none) {
  try {
    if (schema_version(db) != kSchemaVersion) {
      why_none = "not checked, the schema is not the store's";
      return {};
    }
    return broken_row_searches(store_schema_shape(), read_schema_shape(db), "");
  } catch (const StoreError& error) {
    why_none = std::string("not checked: ") + error.what();
    return {};
  }
}

// One line for each constraint that rows break; one unit of "checking"
// for each search, counted on from `done`.
std::vector<std::string> broken_rows(sqlite3* db, const std::vector<RowSearch>& searches,
                                     WorkProgress& progress, int64_t done) {
  std::vector<std::string> lines;
  const ReadRows read = [db](const std::string& sql) { return text_rows(db, sql); };
  for (const RowSearch& search : searches) {
    try {
      for (std::string& line : search.run(read)) lines.push_back(std::move(line));
    } catch (const StoreError& error) {
      lines.push_back("cannot search the rows of " + search.table + ": " + error.what());
    }
    progress.advance(++done);
  }
  return lines;
}

}  // namespace

DatabaseCheck check_database(const std::string& path, WorkProgress& progress) {
  DatabaseCheck check;
  if (std::string refusal = database_files_refusal(path); !refusal.empty()) {
    check.findings.push_back(std::move(refusal));
    return check;
  }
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
  std::string why_no_search;
  const std::vector<RowSearch> searches = row_searches(raw, why_no_search);
  const auto search_units = static_cast<int64_t>(searches.size());
  int64_t done = 0;
  const std::vector<std::string> problems = integrity_problems(raw, progress, search_units, done);
  if (problems.empty()) check.findings.push_back(path + ": integrity: ok");
  for (const std::string& problem : problems) {
    check.findings.push_back(path + ": integrity: " + problem);
  }
  const std::vector<std::string> broken = broken_rows(raw, searches, progress, done);
  if (!why_no_search.empty()) {
    check.findings.push_back(path + ": consistency: " + why_no_search);
  } else if (broken.empty()) {
    check.findings.push_back(path + ": consistency: ok");
  }
  for (const std::string& line : broken) check.findings.push_back(path + ": consistency: " + line);
  check.sound = mismatch.empty() && problems.empty() && why_no_search.empty() && broken.empty();
  return check;
}

}  // namespace host::store
