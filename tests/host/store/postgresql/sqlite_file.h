// A fresh SQLite store file, made as labstore makes one, on a plain sqlite3
// connection with its references checked as the stand-in checks them.
#ifndef TESTS_HOST_STORE_POSTGRESQL_SQLITE_FILE_H
#define TESTS_HOST_STORE_POSTGRESQL_SQLITE_FILE_H

#include <sqlite3.h>

#include <set>
#include <string>

#include "scratch_directory.h"

namespace pgschema_test {

class SqliteFile {
 public:
  SqliteFile();
  ~SqliteFile();
  SqliteFile(const SqliteFile&) = delete;
  SqliteFile& operator=(const SqliteFile&) = delete;

  // Runs SQL; "" when it succeeded, else SQLite's reason.
  std::string try_exec(const std::string& sql);
  // Runs SQL; throws std::runtime_error with SQLite's reason on an error.
  void exec(const std::string& sql);
  // The first column of every row, as text.
  std::set<std::string> column(const std::string& sql);

 private:
  store_test::ScratchDirectory directory_;
  sqlite3* db_ = nullptr;
};

}  // namespace pgschema_test

#endif
