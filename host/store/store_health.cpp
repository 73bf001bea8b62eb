// Connection names and damaged files, one record for the process.
#include "host/store/store_health.h"

#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>

namespace host::store {
namespace {

struct StoreHealth {
  std::mutex lock;
  std::map<sqlite3*, std::string> names;
  std::map<std::string, std::string> damaged;  // a file -> what SQLite said of it first
  std::atomic<bool> any_damaged{false};        // spares the lookup on every step while all is well
};
// Never destroyed: connections closed by other files' static destructors
// at exit still forget their names here.
StoreHealth& health_record() {
  static auto* record = new StoreHealth;
  return *record;
}

bool damage_code(int code) {
  const int primary = code & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

}  // namespace

std::string sqlite_reason(sqlite3* db) {
  const std::string message = sqlite3_errmsg(db);
  const int system_error = sqlite3_system_errno(db);
  if (system_error == ENOSPC || (sqlite3_extended_errcode(db) & 0xFF) == SQLITE_FULL) {
    return "the disk is full (" + message + ")";
  }
  if ((sqlite3_extended_errcode(db) & 0xFF) == SQLITE_READONLY) {
    return message +
           " (the file and its folder must be writable: the journal and WAL files"
           " live beside it)";
  }
  return message;
}

void name_connection(sqlite3* db, const std::string& path) {
  const std::lock_guard guard(health_record().lock);
  health_record().names[db] = path;
}

void forget_connection(sqlite3* db) {
  const std::lock_guard guard(health_record().lock);
  health_record().names.erase(db);
}

std::string connection_path(sqlite3* db) {
  {
    const std::lock_guard guard(health_record().lock);
    const auto named = health_record().names.find(db);
    if (named != health_record().names.end()) return named->second;
  }
  const char* file = db != nullptr ? sqlite3_db_filename(db, "main") : nullptr;
  return file != nullptr && file[0] != '\0' ? file : "(no file)";
}

bool is_damaged(const std::string& path) {
  if (!health_record().any_damaged) return false;  // no lock while all is well
  const std::lock_guard guard(health_record().lock);
  return health_record().damaged.count(path) != 0;
}

bool is_damaged(sqlite3* db) {
  if (!health_record().any_damaged) return false;
  return is_damaged(connection_path(db));
}

StoreError damaged_error(const std::string& path) {
  std::string reason;
  {
    const std::lock_guard guard(health_record().lock);
    const auto found = health_record().damaged.find(path);
    if (found != health_record().damaged.end()) reason = found->second;
  }
  // The same words every time, so that the report is made once.
  return StoreError(path + ": the database is damaged (" + reason +
                    "); nothing more is written to it in this run; check it with: labstore check " +
                    path);
}

StoreError sqlite_failure(sqlite3* db, std::string_view what) {
  const std::string path = connection_path(db);
  if (damage_code(sqlite3_extended_errcode(db))) {
    {
      const std::lock_guard guard(health_record().lock);
      health_record().damaged.emplace(path, sqlite3_errmsg(db));
      health_record().any_damaged = true;
    }
    return damaged_error(path);
  }
  return StoreError(path + ": " + std::string(what) + ": " + sqlite_reason(db));
}

}  // namespace host::store
