// The rows of a demo store, table by table, as the generator makes them: a
// backend writes them its own way (SQLite by prepared inserts, PostgreSQL by
// COPY), so both stores get the same content from the same options.
#ifndef HOST_STORE_STORE_ROWS_H
#define HOST_STORE_STORE_ROWS_H

#include <cstdint>
#include <span>
#include <string_view>

#include "labhost/store_export.h"

namespace host::store {

// Parents before the tables that refer to them.
enum class DemoTable {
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
inline constexpr std::size_t kDemoTableCount = 10;

struct DemoTableColumns {
  std::string_view table;
  std::span<const std::string_view> columns;  // a row's values, in this order
};

LABHOST_STORE_API const DemoTableColumns& demo_table_columns(DemoTable table);

// One value of a row: NULL, an integer, a text (UTF-8) or bytes.
struct DemoValue {
  enum class Kind { kNull, kInteger, kText, kBytes };
  Kind kind = Kind::kNull;
  int64_t integer = 0;
  std::string_view bytes;  // kText and kBytes; valid during the write only

  static DemoValue null() { return {}; }
  static DemoValue number(int64_t value) { return {Kind::kInteger, value, {}}; }
  static DemoValue text(std::string_view value) { return {Kind::kText, 0, value}; }
  static DemoValue blob(std::string_view value) { return {Kind::kBytes, 0, value}; }
};

class DemoRowWriter {
 public:
  virtual ~DemoRowWriter() = default;
  // One row of `table`, its values in demo_table_columns' order. Throws
  // StoreError when the backend refuses or fails.
  virtual void write(DemoTable table, std::span<const DemoValue> row) = 0;
};

}  // namespace host::store

#endif
