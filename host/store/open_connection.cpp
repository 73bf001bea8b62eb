// The backend for a configured database text.
#include "host/store/open_connection.h"

#include "host/store/sqlite/sqlite_connection.h"
#if defined(LABHOST_POSTGRESQL)
#include "host/store/postgresql/pg_loader.h"
#endif
#include "host/store/store_error.h"

namespace host::store {

bool is_postgresql_uri(std::string_view database) {
  return database.starts_with("postgresql://") || database.starts_with("postgres://");
}

std::unique_ptr<Connection> open_connection(const std::string& database) {
  if (is_postgresql_uri(database)) {
#if defined(LABHOST_POSTGRESQL)
    return open_pg_connection(database);
#else
    // The URI is not repeated: it may carry a password.
    throw StoreError("this build has no PostgreSQL support");
#endif
  }
  return std::make_unique<SqliteConnection>(database);
}

}  // namespace host::store
