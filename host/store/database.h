// The process's connection to the host database: opened on first use from
// the configuration, refused unless it is a writable database of our schema,
// and kept with its prepared statements for the life of the process. One
// connection serves every host library of the process: each further one
// would read and parse the schema again at start.
#ifndef HOST_STORE_DATABASE_H
#define HOST_STORE_DATABASE_H

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "host/store/export.h"
#include "host/store/host_text.h"
#include "host/store/name_collation.h"
#include "host/store/statement.h"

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

class LABHOST_STORE_API Database {
 public:
  // Opens `path` (never creating it), checks its schema before anything is
  // written, then sets it up as `use` says, waiting for other processes'
  // writes by SQLite's own busy timeout. Throws StoreError, with a message
  // that names the file and the reason, when the file is missing,
  // unreadable, read-only, in a folder it may not write, not a database,
  // damaged, of another schema, or names a host set that is not single-byte.
  explicit Database(const std::string& path, ConnectionUse use = ConnectionUse::kOrdinary);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // The connection to the configured database, opened (or reopened, when the
  // configuration names another file) as needed. Throws as the constructor.
  static Database& shared();
  // Makes `opened` the shared connection when it is to the configured file
  // and none is open to that file yet (else `opened` is closed): a host that
  // checked the file by opening it keeps that connection instead of opening
  // a second one.
  static void adopt_shared(std::unique_ptr<Database> opened);
  // The connection the settings are read and written on: the shared one.
  // A settings write (write_at_once) first ends the read snapshot that open
  // sample stores hold, so that it is never held back by it nor lost to it,
  // and waits for the lock only kSettingsBusyTimeoutMilliseconds.
  static Database& settings();
  // Closes the shared connections, if open; the next use opens anew.
  static void close_shared();

  // While at least one reader holds it, the connection stays in one read
  // transaction: every move of a lookup reads the same snapshot (until a
  // settings write pauses it), and does not pay for taking and dropping the
  // file's read lock statement by statement. The last release ends it.
  void hold_read();
  void release_read();
  // Ends the held read transaction for now, if one is open; the readers'
  // next statement begins another, on the newest snapshot. A snapshot must
  // not be held while this process waits for the write lock and writes: no
  // process's WAL could then start again from its beginning, and it would
  // grow with every write for as long as the wait lasted.
  void pause_read();

  // Names the snapshot this connection's reads see: two equal ones, the
  // same snapshot with nothing written on this connection between them, so
  // a row read at the first is still what a read at the second would find.
  // Only a held read has one; outside it each statement reads its own, and
  // an empty one equals nothing.
  struct Snapshot {
    uint64_t connection = 0;   // its serial
    uint64_t transaction = 0;  // which held read transaction, from 1; 0 none
    int64_t changes = 0;       // rows this connection had written
    bool same_as(const Snapshot& other) const {
      return transaction != 0 && connection == other.connection &&
             transaction == other.transaction && changes == other.changes;
    }
  };
  Snapshot snapshot() const;

  // Runs `write`, a settings write, in one short BEGIN IMMEDIATE ... COMMIT:
  // the write lock is taken at once or within
  // kSettingsBusyTimeoutMilliseconds, the commit does not wait for the disk
  // (synchronous NORMAL), and the write is stored whole or not at all. The
  // process's held reads are paused first (pause_read). Throws StoreError; a
  // lock that stayed held says so, with how long it was waited for.
  void write_at_once(const std::function<void()>& write);

  // The statement for `sql`, prepared on its first use and kept; a paused
  // read begins again first.
  Statement& statement(const char* sql);

  sqlite3* handle() const { return db_; }
  // Tells this connection from any other opened before or after it.
  uint64_t serial() const { return serial_; }
  // The shared connection if it is open, else null; never opens one.
  static Database* shared_if_open();
  const std::string& path() const { return path_; }
  // The conversions to and from the host set the file names.
  const HostText& host_text() const { return *host_text_; }
  const std::shared_ptr<const HostText>& host_text_pointer() const { return host_text_; }
  // The collation host.collation names, which made the name order keys;
  // opened (and ICU loaded) on first use. Throws StoreError as NameCollation.
  const NameCollation& name_collation() const;

 private:
  sqlite3* db_ = nullptr;
  std::string path_;
  int busy_timeout_milliseconds_ = 0;
  std::int64_t page_size_ = 0;
  int readers_ = 0;
  uint64_t read_transactions_ = 0;  // held read transactions begun
  bool texts_in_utf8_ = false;      // for its statements' text reads
  uint64_t serial_ = 0;
  using Statements = std::map<std::string, std::unique_ptr<Statement>, std::less<>>;
  Statements statements_;
  std::unordered_map<const char*, Statements::iterator> by_address_;
  std::shared_ptr<const HostText> host_text_;
  std::string collation_locale_;  // host.collation, read at open
  mutable std::shared_ptr<const NameCollation> collation_;

  void check_schema();
  void run_pragmas(const char* sql);  // throws StoreError
  Statement& cached(const char* sql);
  void begin_read();
  // The WAL hook: a passive checkpoint once the WAL passes its bound.
  static int checkpoint_past_bound(void* database, sqlite3* db, const char* name, int frames);
};

// Waits this long for another process's write to finish before failing.
inline constexpr int kBusyTimeoutMilliseconds = 5000;

// The name to hand sqlite3_open_v2 for `path`: SQLite reads a name that
// starts with "file:" as a URI, whose query may change how the file is
// opened; a path is only ever a path.
inline std::string sqlite_file_name(const std::string& path) {
  return path.rfind("file:", 0) == 0 ? "./" + path : path;
}
// A settings write waits at most this long: the desk freezes no longer while
// another process writes, and says the choice was not remembered.
inline constexpr int kSettingsBusyTimeoutMilliseconds = 250;
// ... trying again this often (after a first 1 and 2 ms) while the lock is taken.
inline constexpr std::chrono::milliseconds kSettingsRetryStep{5};
// The WAL: a commit that leaves it past kWalCheckpointBytes runs a passive
// checkpoint (it never waits, and never holds up a writer), and a WAL that
// has started again from its beginning is cut back to kWalSizeLimitBytes.
inline constexpr std::int64_t kWalCheckpointBytes = 4 * 1024 * 1024;
inline constexpr std::int64_t kWalSizeLimitBytes = 4 * 1024 * 1024;

}  // namespace host::store

#endif
