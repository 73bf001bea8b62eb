// The pragmas say what SQLite keeps of each table: NOT NULL and key columns
// (table_info), unique indexes and where they came from (index_list: a
// UNIQUE, the PRIMARY KEY, a CREATE INDEX), their columns (index_info) and
// the references (foreign_key_list). A CHECK is kept only in the table's
// SQL, so checks are read from it.
#include "host/store/sqlite/schema_shape_reader.h"

#include <map>
#include <memory>

#include "host/store/sql_check_clauses.h"
#include "host/store/sqlite/sqlite_failure.h"
#include "host/store/store_error.h"

namespace host::store {
namespace {

constexpr const char* kOwnTables = "m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";

// table, column, notnull, position in the primary key (0: none)
const std::string kColumns =
    std::string(
        "SELECT m.name, c.name, c.\"notnull\", c.pk FROM sqlite_schema AS m,"
        " pragma_table_info(m.name) AS c WHERE ") +
    kOwnTables;
// table, index, unique, origin, partial, column ("" for an expression)
const std::string kIndexColumns =
    std::string(
        "SELECT m.name, l.name, l.\"unique\", l.origin, l.partial, i.name"
        " FROM sqlite_schema AS m, pragma_index_list(m.name) AS l,"
        " pragma_index_info(l.name) AS i WHERE ") +
    kOwnTables + " ORDER BY l.name, i.seqno";
// table, reference id, referenced table, column, referenced column ("" for
// the referenced table's primary key)
const std::string kReferences =
    std::string(
        "SELECT m.name, f.id, f.\"table\", f.\"from\", f.\"to\" FROM sqlite_schema AS m,"
        " pragma_foreign_key_list(m.name) AS f WHERE ") +
    kOwnTables + " ORDER BY m.name, f.id, f.seq";
const std::string kTableSql = std::string("SELECT m.name, m.sql FROM sqlite_schema AS m WHERE ") +
                              kOwnTables + " AND m.sql IS NOT NULL";

void read_columns(sqlite3* db, SchemaShape& shape) {
  std::map<std::string, std::map<int, std::string>> keys;  // by their position
  for (const SchemaRow& row : schema_rows(db, kColumns.c_str(), 4)) {
    TableShape& table = shape.tables[row[0]];
    table.columns.insert(row[1]);
    if (row[2] == "1") table.not_null.insert(row[1]);
    if (row[3] != "0") keys[row[0]][std::stoi(row[3])] = row[1];
  }
  for (const auto& [table, columns] : keys) {
    for (const auto& [position, column] : columns) {
      shape.tables[table].primary_key.push_back(column);
    }
  }
}

void read_indexes(sqlite3* db, SchemaShape& shape) {
  // Rows come index by index, columns in order.
  std::vector<SchemaRow> rows = schema_rows(db, kIndexColumns.c_str(), 6);
  for (std::size_t first = 0; first < rows.size();) {
    std::size_t end = first;
    ColumnList columns;
    bool of_expression = false;
    for (; end < rows.size() && rows[end][1] == rows[first][1]; ++end) {
      columns.push_back(rows[end][5]);
      of_expression = of_expression || rows[end][5].empty();
    }
    const SchemaRow& index = rows[first];
    TableShape& table = shape.tables[index[0]];
    shape.indexes[index[0] + " (" + column_list(columns) + ")"] = index[3] == "c" ? index[1] : "";
    if (index[2] == "1" && index[4] == "0" && !of_expression) {
      (index[3] == "u" ? table.unique : table.unique_indexes).push_back(columns);
    }
    first = end;
  }
}

void read_references(sqlite3* db, SchemaShape& shape) {
  std::string last;  // "table id" of the reference being read
  for (const SchemaRow& row : schema_rows(db, kReferences.c_str(), 5)) {
    TableShape& table = shape.tables[row[0]];
    if (row[0] + " " + row[1] != last) {
      table.references.push_back({{}, row[2], {}});
      last = row[0] + " " + row[1];
    }
    table.references.back().columns.push_back(row[3]);
    table.references.back().referenced.push_back(row[4]);
  }
  // A reference that names no columns is to the referenced table's key.
  for (auto& [name, table] : shape.tables) {
    for (ForeignKey& key : table.references) {
      const auto referenced = shape.tables.find(key.table);
      for (std::size_t i = 0; i < key.referenced.size(); ++i) {
        if (!key.referenced[i].empty() || referenced == shape.tables.end()) continue;
        const ColumnList& primary_key = referenced->second.primary_key;
        if (i < primary_key.size()) key.referenced[i] = primary_key[i];
      }
    }
  }
}

void read_checks(sqlite3* db, SchemaShape& shape) {
  for (const SchemaRow& row : schema_rows(db, kTableSql.c_str(), 2)) {
    TableShape& table = shape.tables[row[0]];
    for (std::string& expression : check_expressions(row[1])) {
      std::set<std::string> columns = columns_named(expression, table.columns);
      std::string signature = check_signature(columns, expression);
      table.checks.push_back({expression, normalised_expression(expression), std::move(columns),
                              std::move(signature)});
    }
  }
}

}  // namespace

std::vector<SchemaRow> schema_rows(sqlite3* db, const char* sql, int columns) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
    throw StoreError("cannot read the schema: " + sqlite_reason(db));
  }
  const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
  std::vector<SchemaRow> rows;
  int status = SQLITE_ROW;
  while ((status = sqlite3_step(raw)) == SQLITE_ROW) {
    SchemaRow row;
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

SchemaShape read_schema_shape(sqlite3* db) {
  SchemaShape shape;
  read_columns(db, shape);  // first: the others need the tables' columns and keys
  read_indexes(db, shape);
  read_references(db, shape);
  read_checks(db, shape);
  return shape;
}

}  // namespace host::store
