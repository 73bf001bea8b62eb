// Opening and checking a host database file, its statement cache, its held
// read and its write transactions.
#include "host/store/sqlite/sqlite_connection.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "host/store/database_files.h"
#include "host/store/shared_connection.h"
#include "host/store/sqlite/name_order_keys.h"
#include "host/store/sqlite/schema.h"
#include "host/store/sqlite/schema_check.h"
#include "host/store/sqlite/sqlite_failure.h"
#include "host/store/sqlite/sqlite_settings.h"
#include "host/store/store_error.h"

namespace host::store {
namespace {

// A settings write waits briefly for the lock and does not wait for the
// disk, for the span of the write only; the connection's other writes keep
// the long wait and the full sync.
//
// SQLite's own waiting backs off to tries 25 to 100 ms apart: a settings
// write, short and asked for by every terminal, would sleep far longer than
// the writes ahead of it hold the lock, and fail its short bound while the
// lock is mostly free. It starts as SQLite does (1, 2, 5 ms) but goes on at
// kSettingsRetryStep, a few times longer than an ordinary commit holds the
// lock, so that the terminals together do not take it from ordinary writers
// by asking more often.
class SettingsWriteBounds {
 public:
  SettingsWriteBounds(sqlite3* db, int busy_timeout_milliseconds)
      : db_(db), busy_timeout_milliseconds_(busy_timeout_milliseconds) {
    sqlite3_busy_handler(db_, &SettingsWriteBounds::retry_in_short_steps, this);
    sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
  }
  ~SettingsWriteBounds() {
    sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db_, busy_timeout_milliseconds_);
  }
  SettingsWriteBounds(const SettingsWriteBounds&) = delete;
  SettingsWriteBounds& operator=(const SettingsWriteBounds&) = delete;

 private:
  sqlite3* db_;
  int busy_timeout_milliseconds_;                     // the connection's own, put back after
  std::chrono::steady_clock::time_point busy_since_;  // of the wait under way

  static int retry_in_short_steps(void* bounds, int tries) {
    auto* self = static_cast<SettingsWriteBounds*>(bounds);
    const auto now = std::chrono::steady_clock::now();
    if (tries == 0) self->busy_since_ = now;
    if (now - self->busy_since_ >= std::chrono::milliseconds(kSettingsBusyTimeoutMilliseconds)) {
      return 0;
    }
    constexpr std::array<std::chrono::milliseconds, 3> kFirstSteps{
        std::chrono::milliseconds(1), std::chrono::milliseconds(2), kSettingsRetryStep};
    std::this_thread::sleep_for(
        kFirstSteps[std::min(static_cast<std::size_t>(tries), kFirstSteps.size() - 1)]);
    return 1;
  }
};

// The journal and WAL files are made beside the database, so its folder
// must be writable even to read it in WAL mode.
void require_writable_folder(const std::string& path) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  if (access(folder.c_str(), W_OK) != 0 && errno == EACCES) {
    throw StoreError("the folder " + folder.string() +
                     " is not writable; it must be, for the database's journal and WAL files");
  }
}

// The WAL side files a failed open made on a full disk: empty or cut short,
// they are no use to anyone and would be taken for a database in use.
class SideFiles {
 public:
  explicit SideFiles(const std::string& path) {
    for (const char* suffix : {"-wal", "-shm"}) {
      std::error_code error;
      const std::filesystem::path side = sqlite_file_name(path) + suffix;
      if (!std::filesystem::exists(side, error)) made_.push_back(side);
    }
  }
  void remove_made() const {
    for (const std::filesystem::path& side : made_) {
      std::error_code error;
      std::filesystem::remove(side, error);
    }
  }

 private:
  std::vector<std::filesystem::path> made_;  // absent before the open
};

}  // namespace

SqliteConnection::SqliteConnection(const std::string& path, ConnectionUse use)
    : path_(path), busy_timeout_milliseconds_(kBusyTimeoutMilliseconds) {
  if (path.empty()) {
    throw StoreError("no database configured (set LABDESK_DB or configure the host)");
  }
  // Before SQLite opens a file, which would read another user's -wal or
  // -journal as part of the database.
  if (std::string refusal = database_files_refusal(path); !refusal.empty()) {
    throw StoreError(refusal);
  }
  const SideFiles side_files(path);
  const int status =
      sqlite3_open_v2(sqlite_file_name(path).c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
  if (status != SQLITE_OK) {
    const std::string reason = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(status);
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError(path + ": cannot open the database: " + reason);
  }
  name_connection(db_, path);
  try {
    // SQLite opens a file it may not write read-only without a word; the
    // lookups write their remembered selections, so such a file is refused.
    if (sqlite3_db_readonly(db_, "main") == 1) throw StoreError("the file is read-only");
    require_writable_folder(path);
    // SQLite's own waiting: every process's writers back off alike, so that
    // none takes the lock from the others by asking more often.
    sqlite3_busy_timeout(db_, busy_timeout_milliseconds_);
    // Nothing is written, not even the journal mode, before the schema
    // passed: a foreign file is left exactly as it was.
    check_schema();
    texts_in_utf8_ = stores_texts_in_utf8(db_);
    host_text_ = open_host_text(db_);
    // Rows the sqlite3 shell added have no key yet; a changed collation
    // makes them all anew. Keys that are all there and current need no ICU,
    // which is then not loaded. Without waiting, and not at the cost of the
    // open: while another process writes, or writes are refused, the keys
    // stay as they are (rows without one come first) until a later open.
    collation_locale_ = collation_setting(db_);
    if (name_order_needs_refresh(db_, collation_locale_)) {
      collation_ = std::make_shared<const NameCollation>(collation_locale_);
      sqlite3_busy_timeout(db_, 0);
      try {
        refresh_name_order(db_, *collation_);
      } catch (const StoreError&) {
      }
      sqlite3_busy_timeout(db_, busy_timeout_milliseconds_);
    }
    if (use == ConnectionUse::kBuilding) {
      // No syncs: the builder syncs the finished file once, and an
      // unfinished one is thrown away.
      run_pragmas(
          "PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = MEMORY; PRAGMA synchronous = "
          "OFF;");
      return;
    }
    // A page cache of 16 MiB keeps the pages a list has read for the life of
    // the connection, so scrolling back and forth costs no read call.
    run_pragmas("PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON; PRAGMA cache_size = -16384;");
    // Readers that never stop keep a WAL from starting again: it is then
    // checkpointed as far as they allow, and cut back once it has restarted.
    run_pragmas(("PRAGMA journal_size_limit = " + std::to_string(kWalSizeLimitBytes)).c_str());
    {
      SqliteStatement page_size(db_, "PRAGMA page_size");
      Query query(page_size);
      page_size_ = query.step() ? query.integer(0) : 0;
    }
    sqlite3_wal_hook(db_, &SqliteConnection::checkpoint_past_bound, this);
  } catch (const StoreError& error) {
    const bool disk_full = sqlite3_system_errno(db_) == ENOSPC;
    forget_connection(db_);
    sqlite3_close(db_);
    db_ = nullptr;
    if (disk_full) side_files.remove_made();
    const std::string message = error.what();
    // Errors made by sqlite_failure name the file already.
    throw StoreError(message.rfind(path + ": ", 0) == 0 ? message : path + ": " + message);
  }
}

void SqliteConnection::run_pragmas(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    sqlite3_free(message);
    throw StoreError("cannot set up the connection: " + sqlite_reason(db_));
  }
}

SqliteConnection::~SqliteConnection() {
  by_address_.clear();
  statements_.clear();  // finalized before the connection closes; an open read ends with it
  forget_connection(db_);
  sqlite3_close(db_);
}

void SqliteConnection::check_schema() {
  std::string mismatch;
  try {
    mismatch = schema_mismatch(db_);
  } catch (const StoreError& error) {
    const bool damaged = (sqlite3_extended_errcode(db_) & 0xFF) == SQLITE_CORRUPT;
    throw StoreError(
        std::string("not a readable database: ") + error.what() +
        (damaged ? " (the database is damaged; check it with: labstore check " + path_ + ")" : ""));
  }
  if (mismatch.empty()) return;
  const int version = schema_version(db_);
  if (version >= kOldestUpgradableVersion && version < kSchemaVersion) {
    throw StoreError("a host database of version " + std::to_string(version) +
                     "; upgrade it with: labstore upgrade " + path_);
  }
  throw StoreError("not a host database of version " + std::to_string(kSchemaVersion) + ": " +
                   mismatch);
}

const NameCollation& SqliteConnection::name_collation() const {
  if (!collation_) collation_ = std::make_shared<const NameCollation>(collation_locale_);
  return *collation_;
}

int SqliteConnection::checkpoint_past_bound(void* connection, sqlite3* db, const char* name,
                                            int frames) {
  // A WAL file is a 32-byte header, then frames of a 24-byte header and a page.
  const std::int64_t page_size = static_cast<SqliteConnection*>(connection)->page_size_;
  const std::int64_t bytes = 32 + static_cast<std::int64_t>(frames) * (24 + page_size);
  if (bytes >= kWalCheckpointBytes) {
    sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }
  // The commit stands whatever the checkpoint could do: readers may hold it
  // back, and the next commit tries again.
  return SQLITE_OK;
}

void SqliteConnection::write_at_once(const std::function<void()>& write) {
  pause_read();
  if (Connection* reading = shared_connection_if_open(); reading != nullptr && reading != this) {
    reading->pause_read();
  }
  // A settings write holds the lock for its own work only, never for a
  // flush of the disk, so that the short bound measures other processes'
  // writes. The WAL stays consistent; a crash of the machine (not of the
  // process) may lose the last remembered choices.
  const SettingsWriteBounds bounds(db_, busy_timeout_milliseconds_);
  sqlite3_stmt* begin = cached("BEGIN IMMEDIATE").get();
  const int status = sqlite3_step(begin);
  const std::string reason = status == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
  sqlite3_reset(begin);
  if ((status & 0xFF) == SQLITE_BUSY) {
    throw StoreError("database locked by another process for " +
                     std::to_string(kSettingsBusyTimeoutMilliseconds) + " ms");
  }
  if (status != SQLITE_DONE) throw sqlite_failure(db_, "cannot begin a settings write");
  commit_or_roll_back(write);
}

void SqliteConnection::write_transaction(const std::function<void()>& write) {
  Query(statement("BEGIN IMMEDIATE")).run();
  commit_or_roll_back(write);
}

void SqliteConnection::commit_or_roll_back(const std::function<void()>& write) {
  try {
    write();
    Query(cached("COMMIT")).run();
  } catch (...) {
    roll_back_if_open();
    throw;
  }
}

void SqliteConnection::roll_back_if_open() {
  // A failed COMMIT may have ended the transaction already.
  if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

SqliteStatement& SqliteConnection::statement(const char* sql) {
  if (readers_ > 0 && sqlite3_get_autocommit(db_) != 0) begin_read();
  return cached(sql);
}

SqliteStatement& SqliteConnection::cached(const char* sql) {
  // The statements' texts are mostly constants: their address finds them
  // at once, confirmed by the text, since a passed buffer may be reused.
  const auto known = by_address_.find(sql);
  if (known != by_address_.end() && std::strcmp(known->second->first.c_str(), sql) == 0) {
    return *known->second->second;
  }
  auto found = statements_.find(std::string_view(sql));
  if (found == statements_.end()) {
    found =
        statements_.emplace(sql, std::make_unique<SqliteStatement>(db_, sql, texts_in_utf8_)).first;
  }
  by_address_[sql] = found;
  return *found->second;
}

void SqliteConnection::hold_read() {
  if (readers_ == 0 && sqlite3_get_autocommit(db_) != 0) begin_read();
  ++readers_;
}

void SqliteConnection::begin_read() {
  Query(cached("BEGIN")).run();
  ++read_transactions_;
}

Snapshot SqliteConnection::snapshot() const {
  if (readers_ == 0 || sqlite3_get_autocommit(db_) != 0) return {};
  return {serial(), read_transactions_, sqlite3_total_changes64(db_)};
}

void SqliteConnection::pause_read() {
  if (readers_ > 0 && sqlite3_get_autocommit(db_) == 0) Query(cached("COMMIT")).run();
}

void SqliteConnection::release_read() {
  if (readers_ == 0) return;
  if (--readers_ == 0 && sqlite3_get_autocommit(db_) == 0) Query(cached("COMMIT")).run();
}

SqliteConnection& as_sqlite(Connection& connection) {
  auto* sqlite = dynamic_cast<SqliteConnection*>(&connection);
  if (sqlite == nullptr) throw StoreError(connection.name() + ": not a SQLite database file");
  return *sqlite;
}

}  // namespace host::store
