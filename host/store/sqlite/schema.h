// The host database's schema; database_builder.h makes files with it.
#ifndef HOST_STORE_SCHEMA_H
#define HOST_STORE_SCHEMA_H

#include <sqlite3.h>

#include <span>
#include <string>

#include "host/store/schema_shape.h"
#include "labhost/store_export.h"

namespace host::store {

// A file's PRAGMA user_version is kSchemaVersion (schema_shape.h); any
// other is refused. Files of this version up to the one before are refused at open until
// labstore upgrade (schema_upgrade.h) brings them to kSchemaVersion.
inline constexpr int kOldestUpgradableVersion = 1;

// The schema's SQL, as docs/host-database.md shows it: its statements only,
// as a file's sqlite_schema keeps them.
LABHOST_STORE_API const char* schema_sql();

// A table's statements in the schema, word for word.
struct TableStatements {
  const char* table;
  const char* sql;
};

// The part of it version 4 added, which the upgrade from an earlier version
// makes: the owner's switches, the login's throttle and the store's secret.
std::span<const TableStatements> version4_tables();

// Creates the tables in an empty database and sets its version. Throws
// StoreError when the database is not empty or cannot be written.
LABHOST_STORE_API void create_schema(sqlite3* db);

}  // namespace host::store

#endif
