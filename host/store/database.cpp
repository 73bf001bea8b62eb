// Opening and checking the host database, and its statement cache.
#include "host/store/database.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "host/store/schema.h"
#include "host/store/schema_check.h"
#include "host/store/store_config.h"
#include "host/store/store_error.h"
#include "host/store/store_health.h"

namespace host::store {
namespace {

struct SharedConnections {
  std::unique_ptr<Database> database;
  std::unique_ptr<Database> settings;
};
SharedConnections shared_connection;
uint64_t last_serial = 0;

// The connection in `slot` to the configured database, opened anew when the
// configuration names another file.
Database& connection(std::unique_ptr<Database>& slot, ConnectionUse use) {
  // Every store call asks for its connection: the one open is answered
  // without copying the configured name.
  if (slot && is_effective_database(slot->path())) {
    if (is_damaged(slot->path())) throw damaged_error(slot->path());
    return *slot;
  }
  const std::string path = effective_database();
  if (is_damaged(path)) throw damaged_error(path);
  if (!slot || slot->path() != path) {
    slot.reset();
    slot = std::make_unique<Database>(path, use);
    if (use == ConnectionUse::kOrdinary) remember_shared_host_text(slot->host_text_pointer());
  }
  return *slot;
}

int busy_timeout_of(ConnectionUse use) {
  return use == ConnectionUse::kSettings ? kSettingsBusyTimeoutMilliseconds
                                         : kBusyTimeoutMilliseconds;
}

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

Database::Database(const std::string& path, ConnectionUse use)
    : path_(path), busy_timeout_milliseconds_(busy_timeout_of(use)), serial_(++last_serial) {
  if (path.empty()) {
    throw StoreError("no database configured (set LABDESK_DB or configure the host)");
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
    collation_ = open_name_collation(db_);
    // Rows the sqlite3 shell added have no key yet; a changed collation
    // makes them all anew. Without waiting, and not at the cost of the open:
    // while another process writes, or writes are refused, the keys stay as
    // they are (rows without one come first) until a later open.
    sqlite3_busy_timeout(db_, 0);
    try {
      refresh_name_order(db_, *collation_);
    } catch (const StoreError&) {
    }
    sqlite3_busy_timeout(db_, busy_timeout_milliseconds_);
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
    // A settings write holds the lock for its own work only, never for a
    // flush of the disk, so that the short bound measures other processes'
    // writes. The WAL stays consistent; a crash of the machine (not of the
    // process) may lose the last remembered choices.
    if (use == ConnectionUse::kSettings) run_pragmas("PRAGMA synchronous = NORMAL;");
    // Readers that never stop keep a WAL from starting again: it is then
    // checkpointed as far as they allow, and cut back once it has restarted.
    run_pragmas(("PRAGMA journal_size_limit = " + std::to_string(kWalSizeLimitBytes)).c_str());
    {
      Statement page_size(db_, "PRAGMA page_size");
      Query query(page_size);
      page_size_ = query.step() ? query.integer(0) : 0;
    }
    sqlite3_wal_hook(db_, &Database::checkpoint_past_bound, this);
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

void Database::run_pragmas(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    sqlite3_free(message);
    throw StoreError("cannot set up the connection: " + sqlite_reason(db_));
  }
}

Database::~Database() {
  by_address_.clear();
  statements_.clear();  // finalized before the connection closes; an open read ends with it
  forget_connection(db_);
  sqlite3_close(db_);
}

void Database::check_schema() {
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

int Database::checkpoint_past_bound(void* database, sqlite3* db, const char* name, int frames) {
  // A WAL file is a 32-byte header, then frames of a 24-byte header and a page.
  const std::int64_t page_size = static_cast<Database*>(database)->page_size_;
  const std::int64_t bytes = 32 + static_cast<std::int64_t>(frames) * (24 + page_size);
  if (bytes >= kWalCheckpointBytes) {
    sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }
  // The commit stands whatever the checkpoint could do: readers may hold it
  // back, and the next commit tries again.
  return SQLITE_OK;
}

void Database::write_at_once(const std::function<void()>& write) {
  pause_read();
  if (Database* reading = shared_if_open(); reading != nullptr) reading->pause_read();
  sqlite3_stmt* begin = cached("BEGIN IMMEDIATE").get();
  const int status = sqlite3_step(begin);
  const std::string reason = status == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
  sqlite3_reset(begin);
  if ((status & 0xFF) == SQLITE_BUSY) {
    throw StoreError("database locked by another process for " +
                     std::to_string(busy_timeout_milliseconds_) + " ms");
  }
  if (status != SQLITE_DONE) throw sqlite_failure(db_, "cannot begin a settings write");
  try {
    write();
    Query(cached("COMMIT")).run();
  } catch (...) {
    // A failed COMMIT may have ended the transaction already.
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

Statement& Database::statement(const char* sql) {
  if (readers_ > 0 && sqlite3_get_autocommit(db_) != 0) begin_read();
  return cached(sql);
}

Statement& Database::cached(const char* sql) {
  // The statements' texts are mostly constants: their address finds them
  // at once, confirmed by the text, since a passed buffer may be reused.
  const auto known = by_address_.find(sql);
  if (known != by_address_.end() && std::strcmp(known->second->first.c_str(), sql) == 0) {
    return *known->second->second;
  }
  auto found = statements_.find(std::string_view(sql));
  if (found == statements_.end()) {
    found = statements_.emplace(sql, std::make_unique<Statement>(db_, sql, texts_in_utf8_)).first;
  }
  by_address_[sql] = found;
  return *found->second;
}

Database& Database::shared() {
  return connection(shared_connection.database, ConnectionUse::kOrdinary);
}

Database* Database::shared_if_open() {
  return shared_connection.database.get();
}

Database& Database::settings() {
  return connection(shared_connection.settings, ConnectionUse::kSettings);
}

void Database::close_shared() {
  shared_connection.database.reset();
  shared_connection.settings.reset();
}

void Database::hold_read() {
  if (readers_ == 0 && sqlite3_get_autocommit(db_) != 0) begin_read();
  ++readers_;
}

void Database::begin_read() {
  Query(cached("BEGIN")).run();
  ++read_transactions_;
}

Database::Snapshot Database::snapshot() const {
  if (readers_ == 0 || sqlite3_get_autocommit(db_) != 0) return {};
  return {serial_, read_transactions_, sqlite3_total_changes64(db_)};
}

void Database::pause_read() {
  if (readers_ > 0 && sqlite3_get_autocommit(db_) == 0) Query(cached("COMMIT")).run();
}

void Database::release_read() {
  if (readers_ == 0) return;
  if (--readers_ == 0 && sqlite3_get_autocommit(db_) == 0) Query(cached("COMMIT")).run();
}

}  // namespace host::store
