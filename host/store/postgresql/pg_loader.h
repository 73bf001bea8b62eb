// Opening a PostgreSQL connection through liblabhost_postgresql.so, loaded
// on the first URI from beside the store library (pg_module.h); labstore
// reaches its commands on server stores the same way.
#ifndef HOST_STORE_POSTGRESQL_PG_LOADER_H
#define HOST_STORE_POSTGRESQL_PG_LOADER_H

#include <memory>
#include <string>

#include "host/store/connection.h"
#include "host/store/postgresql/pg_module.h"
#include "labhost/store_export.h"

namespace host::store {

// A connection to `uri` by the module. Throws StoreError: the module's
// when it cannot connect; when the module is missing, unloadable or of
// another layout, one that says PostgreSQL support is not installed and
// names the file and why, but never the URI (it may carry a password).
std::unique_ptr<Connection> open_pg_connection(const std::string& uri);

// The module's table, loaded and checked once per process. Throws the
// StoreError open_pg_connection does when the module is not there or fits not.
LABHOST_STORE_API const PgFunctions& pg_module_functions();

}  // namespace host::store

#endif
