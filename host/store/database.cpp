// Opening and checking the host database, and its statement cache.
#include "host/store/database.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <thread>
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

// A page cache of 16 MiB keeps the pages a list has read for the life of the
// connection, so scrolling back and forth costs no read call.
constexpr const char* kSharedSettings =
    "PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON; PRAGMA cache_size = -16384;";
// No syncs: the builder syncs the finished file once, and an unfinished one
// is thrown away.
constexpr const char* kBuildingSettings =
    "PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = MEMORY; PRAGMA synchronous = OFF;";

// The connection in `slot` to the configured database, opened anew when the
// configuration names another file.
Database& connection(std::unique_ptr<Database>& slot) {
  const std::string path = effective_database();
  if (is_damaged(path)) throw damaged_error(path);
  if (!slot || slot->path() != path) {
    slot.reset();
    slot = std::make_unique<Database>(path);
  }
  return *slot;
}

// SQLite reads a name that starts with "file:" as a URI, whose query may
// change how the file is opened; a path is only ever a path.
std::string plain_path(const std::string& path) {
  return path.rfind("file:", 0) == 0 ? "./" + path : path;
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
      const std::filesystem::path side = plain_path(path) + suffix;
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

Database::Database(const std::string& path, Use use) : path_(path), serial_(++last_serial) {
  if (path.empty()) {
    throw StoreError("no database configured (set LABDESK_DB or configure the host)");
  }
  const SideFiles side_files(path);
  const int status =
      sqlite3_open_v2(plain_path(path).c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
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
    sqlite3_busy_handler(db_, &Database::wait_for_lock, this);
    // Nothing is written, not even the journal mode, before the schema
    // passed: a foreign file is left exactly as it was.
    check_schema();
    char* message = nullptr;
    const char* settings = use == Use::kShared ? kSharedSettings : kBuildingSettings;
    if (sqlite3_exec(db_, settings, nullptr, nullptr, &message) != SQLITE_OK) {
      sqlite3_free(message);
      throw StoreError("cannot set the journal mode: " + sqlite_reason(db_));
    }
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

// SQLite's own busy timeout backs off to sleeps of 100 ms; with many
// terminals writing at once the waiting writers then starve one another up
// to the bound, and a remembered selection is lost. Short, even sleeps take
// the lock soon after it is free; the bound stays the same.
int Database::wait_for_lock(void* database, int attempt) {
  auto& self = *static_cast<Database*>(database);
  const auto now = std::chrono::steady_clock::now();
  if (attempt == 0) self.busy_since_ = now;
  if (now - self.busy_since_ >= std::chrono::milliseconds(kBusyTimeoutMilliseconds)) return 0;
  std::this_thread::sleep_for(std::chrono::microseconds(250));
  return 1;
}

Database::~Database() {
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
  if (!mismatch.empty()) {
    throw StoreError("not a host database of version " + std::to_string(kSchemaVersion) + ": " +
                     mismatch);
  }
}

Statement& Database::statement(const char* sql) {
  const auto found = statements_.find(std::string_view(sql));
  if (found != statements_.end()) return *found->second;
  auto prepared = std::make_unique<Statement>(db_, sql);
  Statement& kept = *prepared;
  statements_.emplace(sql, std::move(prepared));
  return kept;
}

Database& Database::shared() {
  return connection(shared_connection.database);
}

Database* Database::shared_if_open() {
  return shared_connection.database.get();
}

Database& Database::settings() {
  return connection(shared_connection.settings);
}

void Database::close_shared() {
  shared_connection.database.reset();
  shared_connection.settings.reset();
}

void Database::hold_read() {
  if (readers_ == 0 && sqlite3_get_autocommit(db_) != 0) {
    Query(statement("BEGIN")).run();
  }
  ++readers_;
}

void Database::release_read() {
  if (readers_ == 0) return;
  if (--readers_ == 0 && sqlite3_get_autocommit(db_) == 0) Query(statement("COMMIT")).run();
}

}  // namespace host::store
