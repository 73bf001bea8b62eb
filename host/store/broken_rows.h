// labstore check's search for rows that break the schema's constraints,
// whether or not the store still has them: duplicate keys, missing values
// of NOT NULL columns, references to no row, failed checks. The same SQL
// runs on both backends.
#ifndef HOST_STORE_BROKEN_ROWS_H
#define HOST_STORE_BROKEN_ROWS_H

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/store/schema_shape.h"
#include "labhost/store_export.h"

namespace host::store {

using TextRows = std::vector<std::vector<std::optional<std::string>>>;  // NULL as none
// Runs one SELECT on the store; throws StoreError when it cannot.
using ReadRows = std::function<TextRows(const std::string& sql)>;

// One search: its SELECTs, and a line for each constraint that rows break
// ("2 rows of sample refer to no row of patient, against FOREIGN KEY
// (patient_unique) REFERENCES patient (unique_id): unique_id 7
// (patient_unique 99); ..."), with counts and a few of the rows' keys.
struct RowSearch {
  std::string table;  // whose rows it reads
  std::function<std::vector<std::string>(const ReadRows& read)> run;
};

// The searches for every constraint of `expected` whose table and columns
// `found` has (what it lacks the schema check names): one per table for
// its NOT NULL columns and checks, one per key, one per reference. Table
// names are written after `table_prefix` (a server's schema, quoted, and a
// dot; "" on a file).
LABHOST_STORE_API std::vector<RowSearch> broken_row_searches(const SchemaShape& expected,
                                                             const SchemaShape& found,
                                                             const std::string& table_prefix);

}  // namespace host::store

#endif
