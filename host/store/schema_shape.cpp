// The comparison is by meaning, not by text: a key is found by its columns
// however the store keeps it, a check by its words where both sides are
// SQLite's and by its signature where a server rewrote it.
#include "host/store/schema_shape.h"

#include <algorithm>

namespace host::store {
namespace {

std::string quoted(const std::string& name) {
  return "\"" + name + "\"";
}

ColumnList sorted(ColumnList columns) {
  std::sort(columns.begin(), columns.end());
  return columns;
}

// Whether the store keeps `columns` unique, by any key or full unique index.
bool keeps_unique(const TableShape& found, const ColumnList& columns) {
  const ColumnList wanted = sorted(columns);
  if (sorted(found.primary_key) == wanted) return true;
  for (const auto* keys : {&found.unique, &found.unique_indexes}) {
    for (const ColumnList& key : *keys) {
      if (sorted(key) == wanted) return true;
    }
  }
  return false;
}

bool same_check(const CheckClause& expected, const CheckClause& found) {
  return found.normalised.empty() ? expected.signature == found.signature
                                  : expected.normalised == found.normalised;
}

// The first constraint of `expected` that `found` lacks, as "has no ...".
std::string missing_constraint(const TableShape& expected, const TableShape& found) {
  if (!expected.primary_key.empty() && found.primary_key != expected.primary_key) {
    return primary_key_text(expected.primary_key);
  }
  for (const ColumnList& key : expected.unique) {
    if (!keeps_unique(found, key)) return unique_text(key);
  }
  for (const std::string& column : expected.not_null) {
    if (!found.not_null.contains(column)) return "NOT NULL on column " + quoted(column);
  }
  for (const ForeignKey& key : expected.references) {
    const bool kept =
        std::any_of(found.references.begin(), found.references.end(), [&](const ForeignKey& there) {
          return there.columns == key.columns && there.table == key.table &&
                 there.referenced == key.referenced;
        });
    if (!kept) return foreign_key_text(key);
  }
  for (const CheckClause& check : expected.checks) {
    const bool kept =
        std::any_of(found.checks.begin(), found.checks.end(),
                    [&](const CheckClause& there) { return same_check(check, there); });
    if (!kept) return check_text(check);
  }
  return "";
}

}  // namespace

std::string column_list(const ColumnList& columns) {
  std::string list;
  for (const std::string& column : columns) list += (list.empty() ? "" : ", ") + column;
  return list;
}

std::string primary_key_text(const ColumnList& columns) {
  return "PRIMARY KEY (" + column_list(columns) + ")";
}

std::string unique_text(const ColumnList& columns) {
  return "UNIQUE (" + column_list(columns) + ")";
}

std::string foreign_key_text(const ForeignKey& key) {
  return "FOREIGN KEY (" + column_list(key.columns) + ") REFERENCES " + key.table + " (" +
         column_list(key.referenced) + ")";
}

std::string check_text(const CheckClause& check) {
  return "CHECK (" + check.expression + ")";
}

std::string shape_mismatch(const SchemaShape& expected, const SchemaShape& found) {
  for (const auto& [table, shape] : expected.tables) {
    const auto there = found.tables.find(table);
    if (there == found.tables.end()) return "table " + quoted(table) + " is missing";
    for (const std::string& column : shape.columns) {
      if (!there->second.columns.contains(column)) {
        return "table " + quoted(table) + " has no column " + quoted(column);
      }
    }
  }
  for (const auto& [signature, name] : expected.indexes) {
    // The unnamed ones are a key's, compared as its constraint below.
    if (!name.empty() && !found.indexes.contains(signature)) {
      return "index " + quoted(name) + " on " + signature + " is missing";
    }
  }
  for (const auto& [table, shape] : expected.tables) {
    const std::string missing = missing_constraint(shape, found.tables.at(table));
    if (!missing.empty()) return "table " + quoted(table) + " has no " + missing;
  }
  return "";
}

}  // namespace host::store
