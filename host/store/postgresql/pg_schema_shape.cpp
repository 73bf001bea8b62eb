// The kinds of rows: "version" (whether schema_version is there), "column"
// (table, column, NOT NULL), "p", "u", "f" and "c" for the constraints
// (table, their columns, a referenced table, its columns or a check's
// text) and "index" (table, columns with "" for an expression, name,
// whether it keeps its columns unique). Columns come as "a, b".
#include "host/store/postgresql/pg_schema_shape.h"

#include "host/store/sql_check_clauses.h"

namespace host::store::postgresql {

const char* const kSchemaShapeQuery = R"sql(
WITH t AS (
  SELECT c.oid, c.relname FROM pg_class AS c
   WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind IN ('r', 'p'))
SELECT 'version', NULL, NULL, NULL, (to_regclass('schema_version') IS NOT NULL)::text
UNION ALL
SELECT 'column', t.relname, a.attname, NULL, a.attnotnull::text
  FROM t JOIN pg_attribute AS a ON a.attrelid = t.oid AND a.attnum > 0 AND NOT a.attisdropped
UNION ALL
SELECT k.contype::text, t.relname,
       (SELECT string_agg(a.attname, ', ' ORDER BY u.o)
          FROM unnest(k.conkey) WITH ORDINALITY AS u(n, o)
          JOIN pg_attribute AS a ON a.attrelid = k.conrelid AND a.attnum = u.n),
       (SELECT p.relname FROM pg_class AS p WHERE p.oid = k.confrelid),
       CASE k.contype
         WHEN 'f' THEN (SELECT string_agg(a.attname, ', ' ORDER BY u.o)
                          FROM unnest(k.confkey) WITH ORDINALITY AS u(n, o)
                          JOIN pg_attribute AS a ON a.attrelid = k.confrelid AND a.attnum = u.n)
         WHEN 'c' THEN pg_get_constraintdef(k.oid) END
  FROM t JOIN pg_constraint AS k ON k.conrelid = t.oid
 WHERE k.contype IN ('p', 'u', 'f', 'c') AND k.convalidated
UNION ALL
SELECT 'index', t.relname,
       (SELECT string_agg(coalesce(a.attname, ''), ', ' ORDER BY u.o)
          FROM unnest(i.indkey::int2[]) WITH ORDINALITY AS u(n, o)
          LEFT JOIN pg_attribute AS a ON a.attrelid = i.indrelid AND a.attnum = u.n),
       x.relname, (i.indisunique AND i.indisvalid AND i.indpred IS NULL)::text
  FROM t JOIN pg_index AS i ON i.indrelid = t.oid JOIN pg_class AS x ON x.oid = i.indexrelid
)sql";

namespace {

ColumnList columns_of(const std::optional<std::string>& list) {
  ColumnList columns;
  if (!list) return columns;
  for (std::size_t start = 0;;) {
    const std::size_t comma = list->find(", ", start);
    columns.push_back(list->substr(start, comma - start));
    if (comma == std::string::npos) return columns;
    start = comma + 2;
  }
}

std::string text_of(const std::optional<std::string>& value) {
  return value.value_or("");
}

}  // namespace

CatalogueShape shape_from_catalogue(const std::vector<CatalogueRow>& rows) {
  CatalogueShape catalogue;
  SchemaShape& shape = catalogue.shape;
  for (const CatalogueRow& row : rows) {
    const std::string kind = text_of(row.at(0));
    if (kind == "version") {
      catalogue.has_version_table = text_of(row.at(4)) == "true";
      continue;
    }
    const std::string table_name = text_of(row.at(1));
    TableShape& table = shape.tables[table_name];
    const std::string a = text_of(row.at(2));
    if (kind == "column") {
      table.columns.insert(a);
      if (text_of(row.at(4)) == "true") table.not_null.insert(a);
    } else if (kind == "p") {
      table.primary_key = columns_of(row.at(2));
    } else if (kind == "u") {
      table.unique.push_back(columns_of(row.at(2)));
    } else if (kind == "f") {
      table.references.push_back(
          {columns_of(row.at(2)), text_of(row.at(3)), columns_of(row.at(4))});
    } else if (kind == "c") {
      const ColumnList named = columns_of(row.at(2));
      std::set<std::string> columns(named.begin(), named.end());
      const std::string definition = text_of(row.at(4));
      std::string signature = check_signature(columns, definition);
      table.checks.push_back({definition, "", std::move(columns), std::move(signature)});
    } else if (kind == "index") {
      shape.indexes[table_name + " (" + a + ")"] = text_of(row.at(3));
      const ColumnList columns = columns_of(row.at(2));
      bool of_columns = true;
      for (const std::string& column : columns) of_columns = of_columns && !column.empty();
      if (text_of(row.at(4)) == "true" && of_columns) table.unique_indexes.push_back(columns);
    }
  }
  return catalogue;
}

}  // namespace host::store::postgresql
