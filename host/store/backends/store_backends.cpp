// Every backend of the store, one line each, by the database texts it names:
// the one place that knows them. The first line that names a text is its
// backend; the last names anything, since a path is a SQLite file.
#include "host/store/store_backend.h"

#include <string_view>

#include "host/store/postgresql/postgresql_backend.h"
#include "host/store/sqlite/sqlite_backend.h"

namespace host::store {
namespace {

struct RegisteredBackend {
  bool (*names)(std::string_view database);
  const StoreBackend& (*backend)();
};

bool any_path(std::string_view) {
  return true;
}

constexpr RegisteredBackend kBackends[] = {
    {is_postgresql_uri, postgresql_backend},  // postgresql:// and postgres:// URIs
    {any_path, sqlite_backend},               // last: a path is a SQLite file
};

}  // namespace

const StoreBackend& backend_for(std::string_view database) {
  for (const RegisteredBackend& registered : kBackends) {
    if (registered.names(database)) return registered.backend();
  }
  return sqlite_backend();  // not reached: the last line names every text
}

}  // namespace host::store
