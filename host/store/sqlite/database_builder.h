// Making new host database files: the schema, then whatever a builder fills
// in, under a temporary name; the file gets its own name only when complete.
#ifndef HOST_STORE_DATABASE_BUILDER_H
#define HOST_STORE_DATABASE_BUILDER_H

#include <functional>
#include <string>

#include "host/store/sqlite/sqlite_connection.h"
#include "labhost/store_export.h"

namespace host::store {

// Creates `path` with the schema and lets `fill` add rows on a connection
// opened for building (ConnectionUse::kBuilding). The file appears under its
// name, in WAL mode and on disk, only once `fill` has returned; a file that
// has the name already, or takes it meanwhile, is never touched. Returns ""
// or the reason it failed, starting with the path. A failed build leaves
// nothing; a killed one a temporary that the next build clears away.
LABHOST_STORE_API std::string build_database_file(
    const std::string& path, const std::function<void(SqliteConnection&)>& fill);

// An empty database with the schema, made as build_database_file makes one.
LABHOST_STORE_API std::string create_database_file(const std::string& path);

}  // namespace host::store

#endif
