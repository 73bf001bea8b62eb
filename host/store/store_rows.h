// The rows a new store is filled with, table by table, as a filler (the demo
// generator, host/demo) makes them: each backend writes them its own way
// (SQLite by prepared inserts, PostgreSQL by COPY), so every store gets the
// same content from the same filler.
#ifndef HOST_STORE_STORE_ROWS_H
#define HOST_STORE_STORE_ROWS_H

#include <cstdint>
#include <span>
#include <string_view>

#include "labhost/store_export.h"

namespace host::store {

// Parents before the tables that refer to them.
enum class StoreTable {
  kIdFormat,
  kProc,
  kPanelMember,
  kSite,
  kPasswds,
  kSetting,
  kPatient,
  kSample,
  kSampleProc,
  kVisit,
};
inline constexpr std::size_t kStoreTableCount = 10;

struct TableColumns {
  std::string_view table;
  std::span<const std::string_view> columns;  // a row's values, in this order
};

LABHOST_STORE_API const TableColumns& store_table_columns(StoreTable table);

// One value of a row: NULL, an integer, a text (UTF-8) or bytes.
struct RowValue {
  enum class Kind { kNull, kInteger, kText, kBytes };
  Kind kind = Kind::kNull;
  int64_t integer = 0;
  std::string_view bytes;  // kText and kBytes; valid during the write only

  static RowValue null() { return {}; }
  static RowValue number(int64_t value) { return {Kind::kInteger, value, {}}; }
  static RowValue text(std::string_view value) { return {Kind::kText, 0, value}; }
  static RowValue blob(std::string_view value) { return {Kind::kBytes, 0, value}; }
};

// A backend's sink for the rows of the store it builds.
class RowWriter {
 public:
  virtual ~RowWriter() = default;
  // One row of `table`, its values in store_table_columns' order. Throws
  // StoreError when the backend refuses or fails.
  virtual void write(StoreTable table, std::span<const RowValue> row) = 0;
};

}  // namespace host::store

#endif
