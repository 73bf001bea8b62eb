// The backend for a configured database text.
#include "host/store/open_connection.h"

#include "host/store/sqlite/sqlite_connection.h"
#include "host/store/store_error.h"

namespace host::store {

bool is_postgresql_uri(std::string_view database) {
  return database.starts_with("postgresql://") || database.starts_with("postgres://");
}

std::unique_ptr<Connection> open_connection(const std::string& database) {
  // The URI is not repeated: it may carry a password.
  if (is_postgresql_uri(database)) throw StoreError("this build has no PostgreSQL support");
  return std::make_unique<SqliteConnection>(database);
}

}  // namespace host::store
