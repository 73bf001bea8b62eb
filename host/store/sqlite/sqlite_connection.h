// A connection to a host database file, the SQLite backend of Connection:
// refused unless it is a writable database of our schema, then kept with
// its prepared statements.
#ifndef HOST_STORE_SQLITE_SQLITE_CONNECTION_H
#define HOST_STORE_SQLITE_SQLITE_CONNECTION_H

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "host/store/collation/name_collation.h"
#include "host/store/connection.h"
#include "host/store/host_text.h"
#include "host/store/sqlite/sqlite_statement.h"
#include "labhost/store_export.h"

namespace host::store {

// What a connection is for: how it is set up, and how long it waits for
// another process's write.
enum class ConnectionUse {
  kOrdinary,  // WAL, foreign keys checked; waits kBusyTimeoutMilliseconds
  // A new file that no other process sees yet, being filled: locked for
  // this connection alone, its journal in memory and no syncs, so that a
  // stopped build leaves no side file. The builder syncs the finished file
  // once and switches it to WAL itself.
  kBuilding,
};

class LABHOST_STORE_API SqliteConnection final : public Connection {
 public:
  // Opens `path` (never creating it), checks its schema before anything is
  // written, then sets it up as `use` says, waiting for other processes'
  // writes by SQLite's own busy timeout. Throws StoreError, with a message
  // that names the file and the reason, when the file is missing,
  // unreadable, read-only, in a folder it may not write, not a database,
  // damaged, of another schema, or names a host set that is not single-byte.
  explicit SqliteConnection(const std::string& path, ConnectionUse use = ConnectionUse::kOrdinary);
  ~SqliteConnection() override;

  // Each read of a held read shares one transaction, so no statement pays
  // for taking and dropping the file's read lock. A paused read must not be
  // held while this process waits for the write lock and writes: no
  // process's WAL could then start again from its beginning, and it would
  // grow with every write for as long as the wait lasted.
  void hold_read() override;
  void release_read() override;
  void pause_read() override;
  Snapshot snapshot() const override;

  // BEGIN IMMEDIATE ... COMMIT, the commit not waiting for the disk
  // (synchronous NORMAL), the lock waited for in short steps.
  void write_at_once(const std::function<void()>& write) override;
  // BEGIN IMMEDIATE ... COMMIT with the connection's own busy timeout.
  void write_transaction(const std::function<void()>& write) override;

  SqliteStatement& statement(const char* sql) override;

  const std::string& name() const override { return path_; }
  const std::string& path() const { return path_; }
  const std::shared_ptr<const HostText>& host_text_pointer() const override { return host_text_; }
  const NameCollation& name_collation() const override;

  // For the SQLite file tools (builder, demo generator, checks) alone.
  sqlite3* handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
  std::string path_;
  int busy_timeout_milliseconds_ = 0;
  std::int64_t page_size_ = 0;
  int readers_ = 0;
  uint64_t read_transactions_ = 0;  // held read transactions begun
  bool texts_in_utf8_ = false;      // for its statements' text reads
  using Statements = std::map<std::string, std::unique_ptr<SqliteStatement>, std::less<>>;
  Statements statements_;
  std::unordered_map<const char*, Statements::iterator> by_address_;
  std::shared_ptr<const HostText> host_text_;
  std::string collation_locale_;  // host.collation, read at open
  mutable std::shared_ptr<const NameCollation> collation_;

  void check_schema();
  void run_pragmas(const char* sql);  // throws StoreError
  SqliteStatement& cached(const char* sql);
  void begin_read();
  // Runs `write` inside the transaction just begun, then commits; rolls back
  // and rethrows when either fails.
  void commit_or_roll_back(const std::function<void()>& write);
  void roll_back_if_open();
  // The WAL hook: a passive checkpoint once the WAL passes its bound.
  static int checkpoint_past_bound(void* connection, sqlite3* db, const char* name, int frames);
};

// The SQLite connection behind `connection`; throws StoreError when it is
// another backend's. For SQLite's own tools and their tests.
LABHOST_STORE_API SqliteConnection& as_sqlite(Connection& connection);

// The name to hand sqlite3_open_v2 for `path`: SQLite reads a name that
// starts with "file:" as a URI, whose query may change how the file is
// opened; a path is only ever a path.
inline std::string sqlite_file_name(const std::string& path) {
  return path.rfind("file:", 0) == 0 ? "./" + path : path;
}
// A settings write's wait tries again this often (after a first 1 and 2 ms)
// while the lock is taken.
inline constexpr std::chrono::milliseconds kSettingsRetryStep{5};
// The WAL: a commit that leaves it past kWalCheckpointBytes runs a passive
// checkpoint (it never waits, and never holds up a writer), and a WAL that
// has started again from its beginning is cut back to kWalSizeLimitBytes.
inline constexpr std::int64_t kWalCheckpointBytes = std::int64_t{4} * 1024 * 1024;
inline constexpr std::int64_t kWalSizeLimitBytes = std::int64_t{4} * 1024 * 1024;

}  // namespace host::store

#endif
