// The settings store's reads and writes: ID formats and key/value settings in
// the host database, each one prepared statement with bound values.
#ifndef HOST_STORE_RECORDS_SETTING_QUERIES_H
#define HOST_STORE_RECORDS_SETTING_QUERIES_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/store/connection.h"
#include "labhost/store_export.h"

namespace host::store {

struct IdFormat {
  int32_t width = 20;         // the host's widest identifier
  int32_t justification = 3;  // left as typed
};

// The format of the `kind` identifiers ("patient", "sample"); the defaults
// when the database has none.
IdFormat id_format(Connection& database, std::string_view kind);

LABHOST_STORE_API std::optional<std::string> read_setting(Connection& database,
                                                          std::string_view key);
// Inserts, or replaces the value of an existing key, in one short
// transaction of its own (Connection::write_at_once).
void write_setting(Connection& database, std::string_view key, std::string_view value);
// The same within the caller's write transaction (Connection::write_transaction).
LABHOST_STORE_API void write_setting_in_transaction(Connection& database, std::string_view key,
                                                    std::string_view value);

}  // namespace host::store

#endif
