// The check compares what the file's schema tables describe with what the
// schema's own SQL makes in an empty in-memory database, so there is one
// description of the schema, and a file may carry more but never less. A
// file made by that SQL keeps its statements word for word: finding them
// all is the quick way through, taken by every file labstore made.
#include "host/store/sqlite/schema_check.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/store/sqlite/schema.h"
#include "host/store/sqlite/sqlite_failure.h"
#include "host/store/store_error.h"

namespace host::store {
namespace {

// Tables and their columns; indexes by their table and columns, named
// when they are ours (the ones UNIQUE and PRIMARY KEY make are not).
struct SchemaShape {
  std::map<std::string, std::set<std::string>> columns;
  std::map<std::string, std::string> indexes;  // "table (a, b)" -> a name, or ""
};

constexpr const char* kColumns =
    "SELECT m.name, c.name FROM sqlite_schema AS m, pragma_table_info(m.name) AS c"
    " WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";
constexpr const char* kIndexColumns =
    "SELECT m.name, m.tbl_name, m.sql IS NULL, i.name"
    " FROM sqlite_schema AS m, pragma_index_info(m.name) AS i"
    " WHERE m.type = 'index' ORDER BY m.name, i.seqno";

using Row = std::vector<std::string>;

std::vector<Row> rows_of(sqlite3* db, const char* sql, int columns) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
    throw StoreError("cannot read the schema: " + sqlite_reason(db));
  }
  const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
  std::vector<Row> rows;
  int status = SQLITE_ROW;
  while ((status = sqlite3_step(raw)) == SQLITE_ROW) {
    Row row;
    for (int c = 0; c < columns; ++c) {
      const auto* text = sqlite3_column_text(raw, c);
      row.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
    }
    rows.push_back(std::move(row));
  }
  if (status != SQLITE_DONE) {
    throw StoreError("cannot read the schema: " + sqlite_reason(db));
  }
  return rows;
}

SchemaShape shape_of(sqlite3* db) {
  SchemaShape shape;
  for (const Row& row : rows_of(db, kColumns, 2)) shape.columns[row[0]].insert(row[1]);
  // Rows come index by index, columns in order: one signature per index.
  std::string name;
  std::string signature;
  bool named = false;
  const auto flush = [&] {
    if (!signature.empty()) shape.indexes[signature + ")"] = named ? name : "";
  };
  for (const Row& row : rows_of(db, kIndexColumns, 4)) {
    if (row[0] != name) {
      flush();
      name = row[0];
      named = row[2] == "0";
      signature = row[1] + " (" + row[3];
    } else {
      signature += ", " + row[3];
    }
  }
  flush();
  return shape;
}

// The shape of the schema, worked out once per process.
const SchemaShape& expected_shape() {
  static const SchemaShape shape = [] {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
    create_schema(raw);
    return shape_of(raw);
  }();
  return shape;
}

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
  for (Row& row : rows_of(db, "SELECT sql FROM sqlite_schema WHERE sql IS NOT NULL", 1)) {
    found.insert(std::move(row[0]));
  }
  for (const std::string& statement : schema_statements()) {
    if (found.count(statement) == 0) return false;
  }
  return true;
}

int user_version(sqlite3* db) {
  const std::vector<Row> rows = rows_of(db, "PRAGMA user_version", 1);
  return rows.empty() ? 0 : std::stoi(rows[0][0]);
}

}  // namespace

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
  const SchemaShape found = shape_of(db);
  for (const auto& [table, columns] : expected_shape().columns) {
    const auto there = found.columns.find(table);
    if (there == found.columns.end()) return "table \"" + table + "\" is missing";
    for (const std::string& column : columns) {
      if (there->second.count(column) == 0) {
        return "table \"" + table + "\" has no column \"" + column + "\"";
      }
    }
  }
  for (const auto& [signature, name] : expected_shape().indexes) {
    if (found.indexes.count(signature) == 0) {
      return (name.empty() ? "the index" : "index \"" + name + "\"") + " on " + signature +
             " is missing";
    }
  }
  return "";
}

}  // namespace host::store
