// The PostgreSQL backend as the store registers it: the database texts that
// name it, and a backend that loads libpq's module (pg_loader.h) on its
// first command, so that a process on SQLite files never maps libpq.
#ifndef HOST_STORE_POSTGRESQL_POSTGRESQL_BACKEND_H
#define HOST_STORE_POSTGRESQL_POSTGRESQL_BACKEND_H

#include <string_view>

#include "host/store/store_backend.h"
#include "labhost/store_export.h"

namespace host::store {

// Whether `database` is a PostgreSQL connection URI (postgresql:// or
// postgres://) rather than a file's path.
LABHOST_STORE_API bool is_postgresql_uri(std::string_view database);

// Every command goes to the backend (pg_backend.h) once libpq's module is
// loaded, on the first; a missing module throws as libpq() does
// (pg_loader.h), and a build without
// libpq throws "this build has no PostgreSQL support" (the URI is not
// repeated: it may carry a password). shown() needs no module.
const StoreBackend& postgresql_backend();

}  // namespace host::store

#endif
