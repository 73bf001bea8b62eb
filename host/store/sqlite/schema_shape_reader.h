// Reading what a SQLite file's schema holds (schema_shape.h) from SQLite's
// own descriptions of its tables, indexes and keys.
#ifndef HOST_STORE_SQLITE_SCHEMA_SHAPE_READER_H
#define HOST_STORE_SQLITE_SCHEMA_SHAPE_READER_H

#include <sqlite3.h>

#include <string>
#include <vector>

#include "host/store/schema_shape.h"

namespace host::store {

using SchemaRow = std::vector<std::string>;  // NULL as ""

// Every row of `sql`, its first `columns` values as text; throws StoreError
// "cannot read the schema: ..." when it cannot be read.
std::vector<SchemaRow> schema_rows(sqlite3* db, const char* sql, int columns);

// The tables (but SQLite's own), their columns, keys, references and
// checks, and every index by its table and columns, named when it is one a
// CREATE INDEX made. Throws StoreError as schema_rows does.
SchemaShape read_schema_shape(sqlite3* db);

}  // namespace host::store

#endif
