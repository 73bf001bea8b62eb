// The SQLite backend as the registry knows it: a store in a file, named by
// its path.
#ifndef HOST_STORE_SQLITE_SQLITE_BACKEND_H
#define HOST_STORE_SQLITE_SQLITE_BACKEND_H

#include "host/store/store_backend.h"

namespace host::store {

// The one SQLite backend of the process: the connection (SqliteConnection)
// and the file tools (database_builder.h, database_check.h,
// schema_upgrade.h). A file has no roles: set_up_roles is not offered.
const StoreBackend& sqlite_backend();

}  // namespace host::store

#endif
