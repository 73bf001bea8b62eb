// Version 1 ordered names by NOCASE text columns; version 2 by stored ICU
// keys. The upgrade adds the key column, replaces the index and fills the
// keys, and stands only if the result passes the schema check.
#include "host/store/schema_upgrade.h"

#include <sqlite3.h>

#include <memory>

#include "host/store/database.h"
#include "host/store/name_collation.h"
#include "host/store/schema.h"
#include "host/store/schema_check.h"
#include "host/store/store_error.h"

namespace host::store {
namespace {

// Moves a database file to the stored name-key layout inside one write transaction. Version and
// lock are settled first; then the table change, the version stamp and the schema comparison run,
// and last the keys are filled and committed. A failure before the commit rolls back, and the
// outcome tells a file of the wrong shape (kNotVersion1) from one that could not be locked or
// filled (kFailed). The old index is dropped first because the new one takes its name.
constexpr const char* kUpgrade =
    "DROP INDEX patient_name_order;"
    "ALTER TABLE patient ADD COLUMN name_order BLOB;"
    "CREATE INDEX patient_name_order ON patient (name_order, pid);";

// sqlite3_exec stops at the first failing statement and leaves the earlier ones applied, so a
// script of several needs the caller's open transaction to undo them.
void run(sqlite3* db, const std::string& sql) {
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw StoreError(sqlite3_errmsg(db));
  }
}

bool has_name_order_column(sqlite3* db) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM pragma_table_info('patient') WHERE name = 'name_order'",
                         -1, &raw, nullptr) != SQLITE_OK) {
    throw StoreError(sqlite3_errmsg(db));
  }
  const bool found = sqlite3_step(raw) == SQLITE_ROW;
  sqlite3_finalize(raw);
  return found;
}

}  // namespace

UpgradeOutcome upgrade_from_version_1(const std::string& path) {
  sqlite3* raw = nullptr;
  // No CREATE: a missing file stays missing.
  const int status =
      sqlite3_open_v2(sqlite_file_name(path).c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  // Owns the handle from here on, so every return closes it; a failed open can still yield a
  // handle, which carries the error message.
  const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
  if (status != SQLITE_OK) {
    return {UpgradeResult::kNotVersion1,
            path + ": cannot open the database: " + (raw ? sqlite3_errmsg(raw) : "")};
  }
  sqlite3_busy_timeout(raw, 1000);
  try {
    const int version = schema_version(raw);
    if (version != 1) {
      return {
          UpgradeResult::kNotVersion1,
          path + ": not a host database of version 1: schema version " + std::to_string(version)};
    }
  } catch (const StoreError& error) {
    return {UpgradeResult::kNotVersion1, path + ": not a readable database: " + error.what()};
  }
  try {
    // Takes the write lock now, waiting up to the 1000 ms set above, instead of failing at the
    // first change.
    run(raw, "BEGIN IMMEDIATE");
  } catch (const StoreError& error) {
    return {UpgradeResult::kFailed, path + ": cannot upgrade: " + error.what()};
  }
  UpgradeOutcome outcome{UpgradeResult::kDone, ""};
  try {
    // The version was read before the lock was held, so another process may have upgraded the file
    // since; this looks again under the lock.
    if (has_name_order_column(raw)) throw StoreError("patient has a name_order column already");
    run(raw, kUpgrade);
    // user_version is part of the database file, so a rollback restores it together with the
    // tables.
    run(raw, "PRAGMA user_version = " + std::to_string(kSchemaVersion));
    const std::string mismatch = schema_mismatch(raw);
    if (!mismatch.empty()) throw StoreError(mismatch);
  } catch (const StoreError& error) {
    sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
    return {UpgradeResult::kNotVersion1,
            path + ": not a host database of version 1: " + error.what()};
  }
  try {
    const auto collation = open_name_collation(raw);
    rebuild_name_order(raw, *collation);
    run(raw, "COMMIT");
    outcome.message = path + ": upgraded from version 1 to version " +
                      std::to_string(kSchemaVersion) + " (names in the order of collation \"" +
                      collation->stamp() + "\")";
  } catch (const StoreError& error) {
    // SQLite ends the transaction itself on some errors, such as a full disk; autocommit is 0 only
    // while one is still open, as after a COMMIT refused as busy.
    if (sqlite3_get_autocommit(raw) == 0) sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
    return {UpgradeResult::kFailed,
            path + ": cannot upgrade: " + error.what() + "; the file is as it was"};
  }
  return outcome;
}

}  // namespace host::store
