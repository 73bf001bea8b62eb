// The process's connection to the host database: opened on first use from
// the configuration, refused unless it is a writable database of our schema,
// and kept with its prepared statements for the life of the process.
#ifndef HOST_STORE_DATABASE_H
#define HOST_STORE_DATABASE_H

#include <sqlite3.h>

#include <map>
#include <memory>
#include <string>

#include "host/store/export.h"
#include "host/store/statement.h"

namespace host::store {

class LABHOST_STORE_API Database {
 public:
  // Opens `path` (never creating it) in WAL mode with a busy timeout. Throws
  // StoreError, with a message that names the file and the reason, when the
  // file is missing, unreadable, read-only, not a database, or of another
  // schema version.
  explicit Database(const std::string& path);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // The connection to the configured database, opened (or reopened, when the
  // configuration names another file) as needed. Throws as the constructor.
  static Database& shared();
  // Closes the shared connection, if open; the next shared() opens anew.
  static void close_shared();

  // The statement for `sql`, prepared on its first use and kept.
  Statement& statement(const char* sql);

  sqlite3* handle() const { return db_; }
  const std::string& path() const { return path_; }

 private:
  sqlite3* db_ = nullptr;
  std::string path_;
  std::map<std::string, std::unique_ptr<Statement>, std::less<>> statements_;

  void check_schema();
};

// Waits this long for another process's write to finish before failing.
inline constexpr int kBusyTimeoutMilliseconds = 5000;

}  // namespace host::store

#endif
