// What the store knows of its files in this process: the name each
// connection was opened by, so that every failure names its file, and the
// files found damaged, to which nothing more is written.
#ifndef HOST_STORE_STORE_HEALTH_H
#define HOST_STORE_STORE_HEALTH_H

#include <sqlite3.h>

#include <string>
#include <string_view>

#include "host/store/store_error.h"

namespace host::store {

void name_connection(sqlite3* db, const std::string& path);
void forget_connection(sqlite3* db);
// The name `db` was opened by, or SQLite's own name of its file.
std::string connection_path(sqlite3* db);

bool is_damaged(const std::string& path);
bool is_damaged(sqlite3* db);
// The one report of a damaged file: what SQLite said, and what to do.
StoreError damaged_error(const std::string& path);

// SQLite's reason for the last failure on `db`, with the cause spelled out
// where its own words mislead (a full disk reads "disk I/O error").
std::string sqlite_reason(sqlite3* db);

// The error of a failed SQLite call on `db`: "PATH: what: SQLite's reason",
// with a plain word for a full disk or a folder that may not be written. A
// file SQLite finds damaged (or not a database) is marked damaged, and the
// error is damaged_error's.
StoreError sqlite_failure(sqlite3* db, std::string_view what);

}  // namespace host::store

#endif
