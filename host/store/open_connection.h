// Opening a store by its database text, through the backend that text names.
#ifndef HOST_STORE_OPEN_CONNECTION_H
#define HOST_STORE_OPEN_CONNECTION_H

#include <memory>
#include <string>

#include "host/store/connection.h"
#include "labhost/store_export.h"

namespace host::store {

// A connection to `database` by its backend (backend_for), checked as that
// backend checks a store at open: a path is a SQLite file; a PostgreSQL URI
// a database on a server, in a module loaded on the first URI, or refused
// by a build without libpq. Throws StoreError.
LABHOST_STORE_API std::unique_ptr<Connection> open_connection(const std::string& database);

}  // namespace host::store

#endif
