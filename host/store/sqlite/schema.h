// The host database's schema; database_builder.h makes files with it.
#ifndef HOST_STORE_SCHEMA_H
#define HOST_STORE_SCHEMA_H

#include <sqlite3.h>

#include <string>

#include "host/store/schema_shape.h"
#include "labhost/store_export.h"

namespace host::store {

// A file's PRAGMA user_version is kSchemaVersion (schema_shape.h); any
// other is refused. Files of this version up to the one before are refused at open until
// labstore upgrade (schema_upgrade.h) brings them to kSchemaVersion.
inline constexpr int kOldestUpgradableVersion = 1;

// The schema's SQL, as docs/host-database.md shows it.
LABHOST_STORE_API const char* schema_sql();

// Its table owner_switch alone, word for word, which an upgrade from
// version 3 makes.
const char* owner_switch_table_sql();

// Creates the tables in an empty database and sets its version. Throws
// StoreError when the database is not empty or cannot be written.
LABHOST_STORE_API void create_schema(sqlite3* db);

}  // namespace host::store

#endif
