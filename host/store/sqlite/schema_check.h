// Whether a database holds the tables, columns, indexes and constraints of
// the store's schema, checked before anything is written to the file.
#ifndef HOST_STORE_SCHEMA_CHECK_H
#define HOST_STORE_SCHEMA_CHECK_H

#include <sqlite3.h>

#include <string>

#include "host/store/schema_shape.h"
#include "labhost/store_export.h"

namespace host::store {

// "" when `db` is a host database of kSchemaVersion, else what is wrong
// with it ("table \"proc\" is missing", "table \"sample\" has no UNIQUE
// (sample_id)", "schema version 7", ...; see shape_mismatch). Reads only
// the schema tables; throws StoreError when they cannot be read.
std::string schema_mismatch(sqlite3* db);

// The file's PRAGMA user_version; throws StoreError when it cannot be read.
int schema_version(sqlite3* db);

}  // namespace host::store

#endif
