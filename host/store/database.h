// The process's connection to the host database: opened on first use from
// the configuration, refused unless it is a writable database of our schema,
// and kept with its prepared statements for the life of the process.
#ifndef HOST_STORE_DATABASE_H
#define HOST_STORE_DATABASE_H

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "host/store/export.h"
#include "host/store/statement.h"

namespace host::store {

class LABHOST_STORE_API Database {
 public:
  enum class Use {
    kShared,  // WAL, foreign keys checked: the file as every process uses it
    // A new file that no other process sees yet, being filled: locked for
    // this connection alone, its journal in memory and no syncs, so that a
    // stopped build leaves no side file. The builder syncs the finished
    // file once and switches it to WAL itself.
    kBuilding,
  };

  // Opens `path` (never creating it) with a busy timeout, in WAL mode when
  // shared. Throws StoreError, with a message that names the file and the
  // reason, when the file is missing, unreadable, read-only, not a
  // database, or of another schema version.
  explicit Database(const std::string& path, Use use = Use::kShared);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // The connection to the configured database, opened (or reopened, when the
  // configuration names another file) as needed. Throws as the constructor.
  static Database& shared();
  // The connection the settings are read and written on: a second one to the
  // same file, always in autocommit, so that a write is never held back by
  // (or lost to) the read snapshot that open sample stores hold on shared().
  static Database& settings();
  // Closes the shared connections, if open; the next use opens anew.
  static void close_shared();

  // While at least one reader holds it, the connection stays in one read
  // transaction: every move of a lookup reads the same snapshot, and does
  // not pay for taking and dropping the file's read lock statement by
  // statement. The last release ends it.
  void hold_read();
  void release_read();

  // The statement for `sql`, prepared on its first use and kept.
  Statement& statement(const char* sql);

  sqlite3* handle() const { return db_; }
  // Tells this connection from any other opened before or after it.
  uint64_t serial() const { return serial_; }
  // The shared connection if it is open, else null; never opens one.
  static Database* shared_if_open();
  const std::string& path() const { return path_; }

 private:
  sqlite3* db_ = nullptr;
  std::string path_;
  int readers_ = 0;
  uint64_t serial_ = 0;
  std::map<std::string, std::unique_ptr<Statement>, std::less<>> statements_;
  std::chrono::steady_clock::time_point busy_since_;

  void check_schema();
  static int wait_for_lock(void* database, int attempt);
};

// Waits this long for another process's write to finish before failing.
inline constexpr int kBusyTimeoutMilliseconds = 5000;

}  // namespace host::store

#endif
