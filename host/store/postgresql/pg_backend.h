// The PostgreSQL backend, in the store over libpq's module: a store in a database on a
// server, named by a postgresql:// or postgres:// URI.
#ifndef HOST_STORE_POSTGRESQL_PG_BACKEND_H
#define HOST_STORE_POSTGRESQL_PG_BACKEND_H

#include "host/store/store_backend.h"

namespace host::store::postgresql {

// The connection (PgConnection) and labstore's work on server stores
// (pg_store_builder.h, pg_store_check.h, pg_store_upgrade.h,
// pg_store_roles.h), each run in one transaction.
const StoreBackend& pg_backend();

}  // namespace host::store::postgresql

#endif
