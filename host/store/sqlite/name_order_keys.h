// The name order keys stored in a host database file (patient.name_order):
// whether they are current, and making them, by an SQL function SQLite
// calls with the collation.
#ifndef HOST_STORE_SQLITE_NAME_ORDER_KEYS_H
#define HOST_STORE_SQLITE_NAME_ORDER_KEYS_H

#include <sqlite3.h>

#include <memory>
#include <string>

#include "host/progress/work_progress.h"
#include "host/store/collation/name_collation.h"
#include "labhost/store_export.h"

namespace host::store {

// The collation `db` names in host.collation (root when unset).
LABHOST_STORE_API std::shared_ptr<const NameCollation> open_name_collation(sqlite3* db);

// The collation `db` names in host.collation ("", root, when unset).
LABHOST_STORE_API std::string collation_setting(sqlite3* db);

// Whether `db` has patients whose keys are missing, or were not stamped
// with `locale` (its host.collation) and this store's ICU build: told
// without ICU, by a setting read and an indexed probe.
LABHOST_STORE_API bool name_order_needs_refresh(sqlite3* db, const std::string& locale);

// Makes the keys missing in `db` (rows the sqlite3 shell added), or all of
// them when they were made under another collation or version of it, in one
// write transaction, and records the stamp when it names another ICU build;
// nothing is written when every key is there and the stamp current.
LABHOST_STORE_API void refresh_name_order(sqlite3* db, const NameCollation& collation);

// Makes every key and records the stamp, within the caller's transaction,
// telling `progress` of the keys made (the caller begins the stage).
LABHOST_STORE_API void rebuild_name_order(
    sqlite3* db, const NameCollation& collation,
    host::progress::WorkProgress& progress = host::progress::no_progress());

}  // namespace host::store

#endif
