// A new store's rows into a SQLite file, each by its table's prepared insert.
#ifndef HOST_STORE_SQLITE_SQLITE_ROW_WRITER_H
#define HOST_STORE_SQLITE_SQLITE_ROW_WRITER_H

#include <array>
#include <span>
#include <string>

#include "host/store/sqlite/sqlite_connection.h"
#include "host/store/store_rows.h"

namespace host::store {

class SqliteRowWriter final : public RowWriter {
 public:
  explicit SqliteRowWriter(SqliteConnection& db);

  void write(StoreTable table, std::span<const RowValue> row) override;

 private:
  SqliteConnection& db_;
  std::array<std::string, kStoreTableCount> inserts_;
};

}  // namespace host::store

#endif
