// liblabhost_postgresql.so, loaded on the first URI from beside the store
// library (pg_module.h), and its backend.
#ifndef HOST_STORE_POSTGRESQL_PG_LOADER_H
#define HOST_STORE_POSTGRESQL_PG_LOADER_H

#include "host/store/store_backend.h"
#include "labhost/store_export.h"

namespace host::store {

// The module's backend, loaded and checked once per process. Throws
// StoreError when the module is missing, unloadable or of another layout:
// one that says PostgreSQL support is not installed and names the file and
// why, but never a URI (it may carry a password).
LABHOST_STORE_API const StoreBackend& pg_module_backend();

}  // namespace host::store

#endif
