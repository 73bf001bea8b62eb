// What a store's schema holds, as both backends read it for the schema
// check: each table's columns and constraints, and the store's own indexes.
#ifndef HOST_STORE_SCHEMA_SHAPE_H
#define HOST_STORE_SCHEMA_SHAPE_H

#include <map>
#include <set>
#include <string>
#include <vector>

#include "labhost/store_export.h"

namespace host::store {

// The version of the store's schema, which every backend's stores have; a
// store of another is refused at open.
inline constexpr int kSchemaVersion = 4;

using ColumnList = std::vector<std::string>;

struct ForeignKey {
  ColumnList columns;
  std::string table;
  ColumnList referenced;
};

struct CheckClause {
  std::string expression;         // as the schema writes it, or the server shows it
  std::string normalised;         // normalised_expression(); "" where only the signature is known
  std::set<std::string> columns;  // the table's columns it names
  std::string signature;          // check_signature()
};

struct TableShape {
  std::set<std::string> columns;
  std::set<std::string> not_null;  // declared NOT NULL
  ColumnList primary_key;          // in key order; none without one
  std::vector<ColumnList> unique;  // UNIQUE constraints
  // The columns of every unique index that holds for all rows (not partial,
  // not of expressions): another way a store may keep a UNIQUE.
  std::vector<ColumnList> unique_indexes;
  std::vector<ForeignKey> references;
  std::vector<CheckClause> checks;
};

struct SchemaShape {
  std::map<std::string, TableShape> tables;
  // "table (a, b)" (an expression's column "") -> the index's name
  std::map<std::string, std::string> indexes;
};

// What the store's schema holds, as an empty database made by its SQL shows
// it: worked out once per process. Every backend's check compares its stores
// with it, since they hold the same tables, keys and checks. The SQLite
// backend's schema is the reference, so it works this out
// (sqlite/schema_check.cpp).
LABHOST_STORE_API const SchemaShape& store_schema_shape();

// "" when `found` holds every table, column, index and constraint of
// `expected` (it may hold more, and stricter), else the first that differs:
// `table "proc" is missing`, `table "sample" has no UNIQUE (sample_id)`...
LABHOST_STORE_API std::string shape_mismatch(const SchemaShape& expected, const SchemaShape& found);

// "a, b"
LABHOST_STORE_API std::string column_list(const ColumnList& columns);

// The constraints as the schema writes them: "PRIMARY KEY (unique_id)",
// "FOREIGN KEY (patient_unique) REFERENCES patient (unique_id)", ...
LABHOST_STORE_API std::string primary_key_text(const ColumnList& columns);
LABHOST_STORE_API std::string unique_text(const ColumnList& columns);
LABHOST_STORE_API std::string foreign_key_text(const ForeignKey& key);
LABHOST_STORE_API std::string check_text(const CheckClause& check);

}  // namespace host::store

#endif
