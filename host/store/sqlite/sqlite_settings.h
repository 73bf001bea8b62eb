// The settings a SQLite connection reads as it opens, before any statement
// of its own is prepared.
#ifndef HOST_STORE_SQLITE_SQLITE_SETTINGS_H
#define HOST_STORE_SQLITE_SQLITE_SETTINGS_H

#include <sqlite3.h>

#include <memory>
#include <string>

#include "host/store/host_text.h"

namespace host::store {

// The value of the setting `name` in `db`, `otherwise` when it has none.
// Throws StoreError when the setting table cannot be read.
std::string sqlite_setting(sqlite3* db, const char* name, const std::string& otherwise);

// The host set `db` names, checked as checked_host_text checks it.
std::shared_ptr<const HostText> open_host_text(sqlite3* db);

}  // namespace host::store

#endif
