// Each search is one SELECT over a table (a few more for the examples when
// it finds something), so that a large store's check can tell how far it
// is, and reads only the rows that break a constraint. The constraints come
// from the schema, not from the store: a store that lost one is searched
// for the rows it let in.
#include "host/store/broken_rows.h"

#include <algorithm>
#include <cstdint>

namespace host::store {
namespace {

// At most this many rows of each finding are shown.
constexpr int kExamples = 3;

std::string quoted(const std::string& name) {
  std::string result = "\"";
  for (const char c : name) result += c == '"' ? std::string("\"\"") : std::string(1, c);
  return result + "\"";
}

std::string selected(const ColumnList& columns, const std::string& alias = "") {
  std::string list;
  for (const std::string& column : columns)
    list += (list.empty() ? "" : ", ") + alias + quoted(column);
  return list;
}

// A value as a finding shows it: integers bare, texts quoted.
std::string shown(const std::optional<std::string>& value) {
  if (!value) return "NULL";
  const std::string& text = *value;
  const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
  if (text.size() > digits && text.find_first_not_of("0123456789", digits) == std::string::npos) {
    return text;
  }
  std::string result = "'";
  for (const char c : text) result += c == '\'' ? std::string("''") : std::string(1, c);
  return result + "'";
}

int64_t number(const std::optional<std::string>& value) {
  return value ? std::stoll(*value) : 0;
}

std::string counted(int64_t count, const std::string& singular, const std::string& plural) {
  return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

std::string rows_of(int64_t count, const std::string& table) {
  return counted(count, "row", "rows") + " of " + table;
}

// "unique_id 7" or "sample_unique 40, position 1", from `row` at `first`.
std::string named_values(const ColumnList& columns,
                         const std::vector<std::optional<std::string>>& row, std::size_t first) {
  std::string text;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    text += (i == 0 ? "" : ", ") + columns[i] + " " + shown(row.at(first + i));
  }
  return text;
}

bool has_columns(const TableShape& found, const ColumnList& columns) {
  return std::all_of(columns.begin(), columns.end(),
                     [&](const std::string& column) { return found.columns.contains(column); });
}

ColumnList as_list(const std::set<std::string>& columns) {
  return {columns.begin(), columns.end()};
}

// What one table's searches need to know; a copy, so that a search may
// outlive the shapes it was made from.
struct Table {
  std::string name;
  std::string from;  // as the SQL names it
  TableShape expected;
  TableShape found;

  // The key a finding names a row by: the primary key, else the first
  // UNIQUE, that the store has and that leaves `column` out (a row that
  // lacks `column` cannot be named by it); none when there is no such key.
  ColumnList row_key(const std::string& column = "") const {
    std::vector<ColumnList> keys{expected.primary_key};
    keys.insert(keys.end(), expected.unique.begin(), expected.unique.end());
    for (const ColumnList& key : keys) {
      if (!key.empty() && has_columns(found, key) &&
          std::find(key.begin(), key.end(), column) == key.end()) {
        return key;
      }
    }
    return {};
  }

  // ": unique_id 7; unique_id 9", the keys of at most kExamples rows where
  // `broken`; "" without a key.
  std::string examples(const ReadRows& read, const std::string& broken,
                       const ColumnList& key) const {
    if (key.empty()) return "";
    std::string text;
    for (const auto& row :
         read("SELECT " + selected(key) + " FROM " + from + " WHERE " + broken + " ORDER BY " +
              selected(key) + " LIMIT " + std::to_string(kExamples))) {
      text += (text.empty() ? ": " : "; ") + named_values(key, row, 0);
    }
    return text;
  }
};

// A row's condition of breaking a NOT NULL or a check, and its finding.
struct RowCondition {
  std::string broken;  // SQL, true for a row that breaks it
  std::string column;  // the column a NOT NULL is on; "" for a check
  std::string line;    // the finding after the count, "has no ..." / "breaks ..."
  std::string plural;  // the same for more than one row
};

// The NOT NULL columns (the primary key's too) and the checks, found in one
// pass over the table.
RowSearch conditions_search(const Table& table) {
  std::vector<RowCondition> conditions;
  const TableShape& expected = table.expected;
  std::set<std::string> not_null = expected.not_null;
  not_null.insert(expected.primary_key.begin(), expected.primary_key.end());
  for (const std::string& column : not_null) {
    if (!table.found.columns.contains(column)) continue;
    const std::string against = expected.not_null.contains(column)
                                    ? std::string("NOT NULL")
                                    : primary_key_text(expected.primary_key);
    conditions.push_back({quoted(column) + " IS NULL", column,
                          "has no " + column + ", against " + against,
                          "have no " + column + ", against " + against});
  }
  for (const CheckClause& check : expected.checks) {
    if (!has_columns(table.found, as_list(check.columns))) continue;
    conditions.push_back({"NOT (" + check.expression + ")", "", "breaks " + check_text(check),
                          "break " + check_text(check)});
  }
  if (conditions.empty()) return {};
  std::string sql;
  for (const RowCondition& condition : conditions) {
    sql += (sql.empty() ? "SELECT " : ", ") +
           ("sum(CASE WHEN " + condition.broken + " THEN 1 ELSE 0 END)");
  }
  sql += " FROM " + table.from;
  return {table.name, [table, conditions, sql](const ReadRows& read) {
            std::vector<std::string> findings;
            const TextRows counts = read(sql);
            for (std::size_t i = 0; i < conditions.size() && !counts.empty(); ++i) {
              const int64_t count = number(counts[0].at(i));
              if (count == 0) continue;
              const RowCondition& condition = conditions[i];
              findings.push_back(
                  rows_of(count, table.name) + " " +
                  (count == 1 ? condition.line : condition.plural) +
                  table.examples(read, condition.broken, table.row_key(condition.column)));
            }
            return findings;
          }};
}

// Values of `key` that more than one row holds.
RowSearch duplicates_search(const Table& table, const ColumnList& key, const std::string& against) {
  std::string not_null;
  for (const std::string& column : key) {
    not_null += (not_null.empty() ? "" : " AND ") + quoted(column) + " IS NOT NULL";
  }
  const std::string columns = selected(key);
  const std::string sql =
      "SELECT " + columns + ", n, count(*) OVER (), sum(n) OVER () FROM (SELECT " + columns +
      ", count(*) AS n FROM " + table.from + " WHERE " + not_null + " GROUP BY " + columns +
      " HAVING count(*) > 1) AS held ORDER BY " + columns + " LIMIT " + std::to_string(kExamples);
  return {table.name, [table, key, against, sql](const ReadRows& read) -> std::vector<std::string> {
            const TextRows held = read(sql);
            if (held.empty()) return {};
            const std::size_t n = key.size();
            std::string line = rows_of(number(held[0].at(n + 2)), table.name) + " share " +
                               counted(number(held[0].at(n + 1)), "value", "values") + " of (" +
                               column_list(key) + "), against " + against;
            for (std::size_t r = 0; r < held.size(); ++r) {
              std::string values;
              for (std::size_t i = 0; i < n; ++i)
                values += (i == 0 ? "" : ", ") + shown(held[r].at(i));
              line += (r == 0 ? ": " : "; ") + values + " (" +
                      counted(number(held[r].at(n)), "row", "rows") + ")";
            }
            return {line};
          }};
}

// Rows whose reference finds no row.
RowSearch orphans_search(const Table& table, const ForeignKey& reference, const std::string& to) {
  std::string condition;
  std::string match;
  for (std::size_t i = 0; i < reference.columns.size(); ++i) {
    condition += "r." + quoted(reference.columns[i]) + " IS NOT NULL AND ";
    match += (i == 0 ? "" : " AND ") +
             ("p." + quoted(reference.referenced[i]) + " = r." + quoted(reference.columns[i]));
  }
  condition += "NOT EXISTS (SELECT 1 FROM " + to + " AS p WHERE " + match + ")";
  const ColumnList key = table.row_key();
  const ColumnList order = key.empty() ? reference.columns : key;
  const std::string sql = "SELECT " + selected(key, "r.") + (key.empty() ? "" : ", ") +
                          selected(reference.columns, "r.") + ", count(*) OVER () FROM " +
                          table.from + " AS r WHERE " + condition + " ORDER BY " +
                          selected(order, "r.") + " LIMIT " + std::to_string(kExamples);
  return {
      table.name, [table, reference, key, sql](const ReadRows& read) -> std::vector<std::string> {
        const TextRows orphans = read(sql);
        if (orphans.empty()) return {};
        const int64_t count = number(orphans[0].at(key.size() + reference.columns.size()));
        std::string line = rows_of(count, table.name) + (count == 1 ? " refers" : " refer") +
                           " to no row of " + reference.table + ", against " +
                           foreign_key_text(reference);
        for (std::size_t r = 0; r < orphans.size(); ++r) {
          const std::string values = named_values(reference.columns, orphans[r], key.size());
          line += (r == 0 ? ": " : "; ") +
                  (key.empty() ? values : named_values(key, orphans[r], 0) + " (" + values + ")");
        }
        return {line};
      }};
}

}  // namespace

std::vector<RowSearch> broken_row_searches(const SchemaShape& expected, const SchemaShape& found,
                                           const std::string& table_prefix) {
  std::vector<RowSearch> searches;
  for (const auto& [name, shape] : expected.tables) {
    const auto there = found.tables.find(name);
    if (there == found.tables.end()) continue;
    const Table table{name, table_prefix + quoted(name), shape, there->second};
    if (RowSearch search = conditions_search(table); search.run) searches.push_back(search);
    if (!shape.primary_key.empty() && has_columns(table.found, shape.primary_key)) {
      searches.push_back(
          duplicates_search(table, shape.primary_key, primary_key_text(shape.primary_key)));
    }
    for (const ColumnList& key : shape.unique) {
      if (has_columns(table.found, key)) {
        searches.push_back(duplicates_search(table, key, unique_text(key)));
      }
    }
    for (const ForeignKey& reference : shape.references) {
      const auto referenced = found.tables.find(reference.table);
      if (!has_columns(table.found, reference.columns) || referenced == found.tables.end() ||
          !has_columns(referenced->second, reference.referenced)) {
        continue;
      }
      searches.push_back(orphans_search(table, reference, table_prefix + quoted(reference.table)));
    }
  }
  return searches;
}

}  // namespace host::store
