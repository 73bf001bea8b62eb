/*
 * Makes a store file in a scratch directory with the store's own builder and runs SQL on it,
 * reporting errors as text or as exceptions.
 */
#include "sqlite_file.h"

#include <stdexcept>

#include "host/store/sqlite/database_builder.h"

namespace pgschema_test {

SqliteFile::SqliteFile() {
  const std::string path = directory_.file("lab.db");
  const std::string failure = host::store::create_database_file(path);
  if (!failure.empty()) throw std::runtime_error(failure);
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    throw std::runtime_error("cannot open " + path);
  }
  // SQLite leaves foreign keys unchecked unless each connection asks for it; without this, rows
  // naming a missing patient would be accepted.
  exec("PRAGMA foreign_keys = ON");
}

SqliteFile::~SqliteFile() {
  // Runs before directory_ is destroyed, so the file is closed by then.
  sqlite3_close(db_);
}

std::string SqliteFile::try_exec(const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return "";
  std::string reason = message != nullptr ? message : "unknown error";
  // SQLite allocates the message, so it is copied first and then freed here.
  sqlite3_free(message);
  return reason;
}

void SqliteFile::exec(const std::string& sql) {
  const std::string reason = try_exec(sql);
  if (!reason.empty()) throw std::runtime_error(reason + " in: " + sql);
}

std::set<std::string> SqliteFile::column(const std::string& sql) {
  std::set<std::string> values;
  const auto collect = [](void* into, int, char** row, char**) {
    // NULL and empty text both come out as "".
    static_cast<std::set<std::string>*>(into)->insert(row[0] != nullptr ? row[0] : "");
    return 0;
  };
  char* message = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), collect, &values, &message) != SQLITE_OK) {
    const std::string reason = message != nullptr ? message : "unknown error";
    sqlite3_free(message);
    throw std::runtime_error(reason + " in: " + sql);
  }
  return values;
}

}  // namespace pgschema_test
