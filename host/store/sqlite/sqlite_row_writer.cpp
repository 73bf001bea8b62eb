// The inserts are made once per table, their values bound by position.
#include "host/store/sqlite/sqlite_row_writer.h"

namespace host::store {

// Builds one INSERT text per store table up front, naming the columns in layout order, so that a
// row is written by picking its table's text and binding value c to place c + 1.
SqliteRowWriter::SqliteRowWriter(SqliteConnection& db) : db_(db) {
  for (std::size_t t = 0; t < kStoreTableCount; ++t) {
    const TableColumns& layout = store_table_columns(static_cast<StoreTable>(t));
    std::string names;
    std::string places;
    for (std::size_t c = 0; c < layout.columns.size(); ++c) {
      names.append(c == 0 ? "" : ", ").append(layout.columns[c]);
      // Places count from 1, as SQLite's parameters do: two columns a and b give "(a, b) VALUES
      // (?1, ?2)".
      places.append(c == 0 ? "?" : ", ?").append(std::to_string(c + 1));
    }
    inserts_[t] =
        "INSERT INTO " + std::string(layout.table) + " (" + names + ") VALUES (" + places + ")";
  }
}

void SqliteRowWriter::write(StoreTable table, std::span<const RowValue> row) {
  // The texts don't change after construction, so a table passes the same pointer for every row.
  Query query(db_.statement(inserts_[static_cast<std::size_t>(table)].c_str()));
  for (std::size_t c = 0; c < row.size(); ++c) {
    const int place = static_cast<int>(c + 1);
    switch (row[c].kind) {
      case RowValue::Kind::kNull:
        break;  // unbound: NULL
      case RowValue::Kind::kInteger:
        query.bind(place, row[c].integer);
        break;
      case RowValue::Kind::kText:
        query.bind_kept(place, row[c].bytes);
        break;
      case RowValue::Kind::kBytes:
        query.bind_blob(place, row[c].bytes.data(), static_cast<int>(row[c].bytes.size()));
        break;
    }
  }
  // Runs before returning, while the caller's row bytes are still there to read.
  query.run();
}

}  // namespace host::store
