// Opening a PostgreSQL connection through liblabhost_postgresql.so, loaded
// on the first URI from beside the store library (pg_module.h).
#ifndef HOST_STORE_POSTGRESQL_PG_LOADER_H
#define HOST_STORE_POSTGRESQL_PG_LOADER_H

#include <memory>
#include <string>

#include "host/store/connection.h"

namespace host::store {

// A connection to `uri` by the module. Throws StoreError: the module's
// when it cannot connect; when the module is missing, unloadable or of
// another layout, one that says PostgreSQL support is not installed and
// names the file and why, but never the URI (it may carry a password).
std::unique_ptr<Connection> open_pg_connection(const std::string& uri);

}  // namespace host::store

#endif
