// Choosing the backend by the configured database text: the one place that
// knows which texts name which kind of database.
#ifndef HOST_STORE_OPEN_CONNECTION_H
#define HOST_STORE_OPEN_CONNECTION_H

#include <memory>
#include <string>
#include <string_view>

#include "host/store/connection.h"
#include "labhost/store_export.h"

namespace host::store {

// Whether `database` is a PostgreSQL connection URI (postgresql:// or
// postgres://) rather than a file's path.
LABHOST_STORE_API bool is_postgresql_uri(std::string_view database);

// A connection to `database`, checked as its backend checks a database at
// open. A path is a SQLite file (SqliteConnection); a PostgreSQL URI a
// database on a server (PgConnection, in a module loaded on the first URI:
// pg_loader.h), or refused by a build without libpq. Throws StoreError.
LABHOST_STORE_API std::unique_ptr<Connection> open_connection(const std::string& database);

}  // namespace host::store

#endif
