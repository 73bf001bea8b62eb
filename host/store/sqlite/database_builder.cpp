// Building a database file under a temporary name. The temporary is never in
// WAL mode while it is filled: its journal is kept in memory, so a kill
// leaves no -journal, -wal or -shm of it, and SQLite's files never come
// apart when the file is renamed. Only at the end is it switched to WAL,
// with the file locked exclusively, which makes no -shm and writes no -wal;
// the close then leaves the file whole and alone to be renamed.
#include "host/store/sqlite/database_builder.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include "host/store/connection.h"
#include "host/store/sqlite/schema.h"
#include "host/store/staged_file.h"
#include "host/store/store_error.h"

namespace host::store {
namespace {

void create_schema_in(const std::string& path) {
  sqlite3* db = nullptr;
  const int status = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  try {
    if (status != SQLITE_OK) {
      throw StoreError(db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(status));
    }
    if (sqlite3_exec(db, "PRAGMA journal_mode = MEMORY", nullptr, nullptr, nullptr) != SQLITE_OK) {
      throw StoreError(std::string("cannot set the journal mode: ") + sqlite3_errmsg(db));
    }
    create_schema(db);
  } catch (...) {
    sqlite3_close(db);
    throw;
  }
  sqlite3_close(db);
}

void switch_to_wal(SqliteConnection& db) {
  Query mode(db.statement("PRAGMA journal_mode = WAL"));
  if (!mode.step() || mode.text(0) != "wal") throw StoreError("cannot switch to WAL mode");
}

}  // namespace

std::string build_database_file(const std::string& path,
                                const std::function<void(SqliteConnection&)>& fill) {
  struct stat existing;
  if (lstat(path.c_str(), &existing) == 0) return path + ": already exists";
  try {
    StagedFile staged(path);
    create_schema_in(staged.path());
    {
      SqliteConnection db(staged.path(), ConnectionUse::kBuilding);
      fill(db);
      switch_to_wal(db);
    }
    staged.publish();
  } catch (const std::exception& error) {
    return path + ": " + error.what();
  }
  return "";
}

std::string create_database_file(const std::string& path) {
  return build_database_file(path, [](SqliteConnection&) {});
}

}  // namespace host::store
