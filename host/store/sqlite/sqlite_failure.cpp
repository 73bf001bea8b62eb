// Connection names, one record for the process, and SQLite's reasons.
#include "host/store/sqlite/sqlite_failure.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

#include "host/store/store_health.h"

namespace host::store {
namespace {

// Handle addresses can be reused after a close, so an entry must not outlive its connection;
// `lock` guards every use of `names`.
struct ConnectionNames {
  std::mutex lock;
  std::map<sqlite3*, std::string> names;
};
// Never destroyed: connections closed by other files' static destructors
// at exit still forget their names here.
ConnectionNames& names_record() {
  static auto* record = new ConnectionNames;
  return *record;
}

// Extended codes keep their primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xFF gives 11, SQLITE_CORRUPT.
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
  // "disk I/O error" alone hides what the system said (a file size limit,
  // a disk that failed).
  if ((sqlite3_extended_errcode(db) & 0xFF) == SQLITE_IOERR && system_error != 0) {
    return message + " (" + std::strerror(system_error) + ")";
  }
  return message;
}

void name_connection(sqlite3* db, const std::string& path) {
  const std::lock_guard guard(names_record().lock);
  // Assignment, not insert: a name left under a reused handle address is replaced.
  names_record().names[db] = path;
}

void forget_connection(sqlite3* db) {
  const std::lock_guard guard(names_record().lock);
  names_record().names.erase(db);
}

std::string connection_path(sqlite3* db) {
  {
    // The path is returned as a copy made under the lock, so a concurrent forget_connection cannot
    // invalidate it.
    const std::lock_guard guard(names_record().lock);
    const auto named = names_record().names.find(db);
    if (named != names_record().names.end()) return named->second;
  }
  const char* file = db != nullptr ? sqlite3_db_filename(db, "main") : nullptr;
  // SQLite gives an empty name for an in-memory or temporary database.
  return file != nullptr && file[0] != '\0' ? file : "(no file)";
}

bool is_damaged(sqlite3* db) {
  // The name is looked up only once some file was found damaged.
  return any_damaged() && is_damaged(connection_path(db));
}

StoreError sqlite_failure(sqlite3* db, std::string_view what) {
  const std::string path = connection_path(db);
  if (damage_code(sqlite3_extended_errcode(db))) {
    // Marked before the error is returned, so that the next SqliteStatement::step on this path
    // throws without touching the file.
    mark_damaged(path, sqlite3_errmsg(db));
    return damaged_error(path);
  }
  return StoreError(path + ": " + std::string(what) + ": " + sqlite_reason(db));
}

}  // namespace host::store
