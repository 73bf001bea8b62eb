// SQLite's failures in the store's words: the name each connection was
// opened by, so that every failure names its file, and the damaged files
// SQLite finds (store_health.h).
#ifndef HOST_STORE_SQLITE_SQLITE_FAILURE_H
#define HOST_STORE_SQLITE_SQLITE_FAILURE_H

#include <sqlite3.h>

#include <string>
#include <string_view>

#include "host/store/store_error.h"

namespace host::store {

void name_connection(sqlite3* db, const std::string& path);
void forget_connection(sqlite3* db);
// The name `db` was opened by, or SQLite's own name of its file.
std::string connection_path(sqlite3* db);

bool is_damaged(sqlite3* db);

// SQLite's reason for the last failure on `db`, with the cause spelled out
// where its own words mislead (a full disk reads "disk I/O error") or hide
// it (the system's reason for an I/O error).
std::string sqlite_reason(sqlite3* db);

// The error of a failed SQLite call on `db`: "PATH: what: SQLite's reason",
// with a plain word for a full disk or a folder that may not be written. A
// file SQLite finds damaged (or not a database) is marked damaged, and the
// error is damaged_error's.
StoreError sqlite_failure(sqlite3* db, std::string_view what);

}  // namespace host::store

#endif
