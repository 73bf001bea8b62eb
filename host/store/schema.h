// The host database's schema, and making an empty database with it.
#ifndef HOST_STORE_SCHEMA_H
#define HOST_STORE_SCHEMA_H

#include <sqlite3.h>

#include <string>

#include "host/store/export.h"

namespace host::store {

// PRAGMA user_version of a database with this schema; any other is refused.
inline constexpr int kSchemaVersion = 1;

// The schema's SQL, as docs/host-database.md shows it.
LABHOST_STORE_API const char* schema_sql();

// Creates the tables in an empty database and sets its version. Throws
// StoreError when the database is not empty or cannot be written.
LABHOST_STORE_API void create_schema(sqlite3* db);

// Creates a new database file with the schema; refuses to touch a file that
// already exists. Returns "" or the reason it failed.
LABHOST_STORE_API std::string create_database_file(const std::string& path);

}  // namespace host::store

#endif
