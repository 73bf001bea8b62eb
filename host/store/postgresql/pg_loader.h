// liblabhost_postgresql.so, libpq's functions for the PostgreSQL backend,
// loaded on the first command on a URI from where the store's modules lie
// (store_module.h, pg_module.h).
#ifndef HOST_STORE_POSTGRESQL_PG_LOADER_H
#define HOST_STORE_POSTGRESQL_PG_LOADER_H

#include "host/store/postgresql/pg_module.h"

namespace host::store::postgresql {

// The module's table, loaded and checked once per process. Throws
// StoreError when the module is missing, unloadable or of another layout:
// one that says PostgreSQL support is not installed and names the file and
// why, but never a URI (it may carry a password).
const LabhostPgFunctions& libpq();

}  // namespace host::store::postgresql

#endif
