// The kinds of rows: "version" (whether schema_version is there), "column"
// (table, attribute number, name, NOT NULL), "p", "u", "f" and "c" for the
// constraints (table, their columns' numbers, a referenced table, its
// columns' numbers or a check's text) and "index" (table, columns' numbers
// with 0 for an expression, name, whether it keeps its columns unique).
// Numbers come as "1 2" and are named here: a query that named them would
// cost the open about a millisecond more on a server that has just started
// the session.
#include "host/store/postgresql/pg_schema_shape.h"

#include <map>
#include <sstream>

#include "host/store/sql_check_clauses.h"

namespace host::store::postgresql {

const char* const kSchemaShapeQuery = R"sql(
WITH t AS (
  SELECT c.oid, c.relname FROM pg_class AS c
   WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind IN ('r', 'p'))
SELECT 'version', NULL, NULL, NULL, (to_regclass('schema_version') IS NOT NULL)::text
UNION ALL
SELECT 'column', t.relname, a.attnum::text, a.attname, a.attnotnull::text
  FROM t JOIN pg_attribute AS a ON a.attrelid = t.oid AND a.attnum > 0 AND NOT a.attisdropped
UNION ALL
SELECT k.contype::text, t.relname, array_to_string(k.conkey, ' '),
       (SELECT p.relname FROM pg_class AS p WHERE p.oid = k.confrelid),
       CASE k.contype WHEN 'f' THEN array_to_string(k.confkey, ' ')
                      WHEN 'c' THEN pg_get_constraintdef(k.oid) END
  FROM t JOIN pg_constraint AS k ON k.conrelid = t.oid
 WHERE k.contype IN ('p', 'u', 'f', 'c') AND k.convalidated
UNION ALL
SELECT 'index', t.relname, i.indkey::text, x.relname,
       (i.indisunique AND i.indisvalid AND i.indpred IS NULL)::text
  FROM t JOIN pg_index AS i ON i.indrelid = t.oid JOIN pg_class AS x ON x.oid = i.indexrelid
)sql";

namespace {

std::string text_of(const std::optional<std::string>& value) {
  return value.value_or("");
}

using ColumnNames = std::map<std::string, std::map<int, std::string>>;  // table, number

// The names of the columns numbered in `numbers` ("1 2"): "" for 0 (an
// expression), "#N" for one the table does not have.
ColumnList named(const ColumnNames& names, const std::string& table,
                 const std::optional<std::string>& numbers) {
  ColumnList columns;
  std::istringstream list(text_of(numbers));
  const auto of_table = names.find(table);
  for (int number = 0; list >> number;) {
    std::string name = number == 0 ? "" : "#" + std::to_string(number);
    if (of_table != names.end()) {
      if (const auto found = of_table->second.find(number); found != of_table->second.end()) {
        name = found->second;
      }
    }
    columns.push_back(std::move(name));
  }
  return columns;
}

}  // namespace

CatalogueShape shape_from_catalogue(const std::vector<CatalogueRow>& rows) {
  CatalogueShape catalogue;
  SchemaShape& shape = catalogue.shape;
  ColumnNames names;
  for (const CatalogueRow& row : rows) {
    const std::string kind = text_of(row.at(0));
    if (kind == "version") catalogue.has_version_table = text_of(row.at(4)) == "true";
    if (kind != "column") continue;
    TableShape& table = shape.tables[text_of(row.at(1))];
    const std::string name = text_of(row.at(3));
    names[text_of(row.at(1))][std::stoi(text_of(row.at(2)))] = name;
    table.columns.insert(name);
    if (text_of(row.at(4)) == "true") table.not_null.insert(name);
  }
  for (const CatalogueRow& row : rows) {
    const std::string kind = text_of(row.at(0));
    if (kind == "version" || kind == "column") continue;
    const std::string table_name = text_of(row.at(1));
    TableShape& table = shape.tables[table_name];
    const ColumnList columns = named(names, table_name, row.at(2));
    if (kind == "p") {
      table.primary_key = columns;
    } else if (kind == "u") {
      table.unique.push_back(columns);
    } else if (kind == "f") {
      const std::string referenced = text_of(row.at(3));
      table.references.push_back({columns, referenced, named(names, referenced, row.at(4))});
    } else if (kind == "c") {
      std::set<std::string> checked(columns.begin(), columns.end());
      const std::string definition = text_of(row.at(4));
      std::string signature = check_signature(checked, definition);
      table.checks.push_back({definition, "", std::move(checked), std::move(signature)});
    } else if (kind == "index") {
      shape.indexes[table_name + " (" + column_list(columns) + ")"] = text_of(row.at(3));
      bool of_columns = true;
      for (const std::string& column : columns) of_columns = of_columns && !column.empty();
      if (text_of(row.at(4)) == "true" && of_columns) table.unique_indexes.push_back(columns);
    }
  }
  return catalogue;
}

}  // namespace host::store::postgresql
