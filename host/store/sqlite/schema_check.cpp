// The check compares what the file's schema tables describe with what the
// schema's own SQL makes in an empty in-memory database, so there is one
// description of the schema, and a file may carry more but never less. A
// file made by that SQL keeps its statements word for word, and with them
// every constraint (SQLite keeps a table's constraints in its statement
// alone): finding them all is the quick way through, taken by every file
// labstore made.
#include "host/store/sqlite/schema_check.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/store/sqlite/schema.h"
#include "host/store/sqlite/schema_shape_reader.h"
#include "host/store/store_error.h"

namespace host::store {
namespace {

// The schema's statements as SQLite keeps them in sqlite_schema.sql: the
// text of each, without the blanks around it and the semicolon.
const std::set<std::string>& schema_statements() {
  static const std::set<std::string> statements = [] {
    std::set<std::string> found;
    const std::string_view sql = schema_sql();
    for (std::size_t start = 0; start < sql.size();) {
      std::size_t end = sql.find(';', start);
      if (end == std::string_view::npos) end = sql.size();
      std::string_view statement = sql.substr(start, end - start);
      const std::size_t first = statement.find_first_not_of(" \n\t");
      if (first != std::string_view::npos) {
        statement = statement.substr(first, statement.find_last_not_of(" \n\t") - first + 1);
        found.emplace(statement);
      }
      start = end + 1;
    }
    return found;
  }();
  return statements;
}

bool holds_every_statement(sqlite3* db) {
  std::set<std::string> found;
  for (SchemaRow& row : schema_rows(db, "SELECT sql FROM sqlite_schema WHERE sql IS NOT NULL", 1)) {
    found.insert(std::move(row[0]));
  }
  for (const std::string& statement : schema_statements()) {
    if (found.count(statement) == 0) return false;
  }
  return true;
}

int user_version(sqlite3* db) {
  const std::vector<SchemaRow> rows = schema_rows(db, "PRAGMA user_version", 1);
  return rows.empty() ? 0 : std::stoi(rows[0][0]);
}

}  // namespace

const SchemaShape& store_schema_shape() {
  static const SchemaShape shape = [] {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
    create_schema(raw);
    return read_schema_shape(raw);
  }();
  return shape;
}

int schema_version(sqlite3* db) {
  return user_version(db);
}

std::string schema_mismatch(sqlite3* db) {
  // The version is the first read of the file: a file that is not a
  // database, or is damaged at its start, fails here.
  const int version = user_version(db);
  if (version != kSchemaVersion) {
    return "schema version " + std::to_string(version) +
           (version == 0 ? " (an empty or foreign database?)" : "");
  }
  if (holds_every_statement(db)) return "";
  return shape_mismatch(store_schema_shape(), read_schema_shape(db));
}

}  // namespace host::store
