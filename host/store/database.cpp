// Opening and checking the host database, and its statement cache.
#include "host/store/database.h"

#include <thread>

#include "host/store/schema.h"
#include "host/store/store_config.h"
#include "host/store/store_error.h"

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
  if (!slot || slot->path() != path) {
    slot.reset();
    slot = std::make_unique<Database>(path);
  }
  return *slot;
}

}  // namespace

Database::Database(const std::string& path, Use use) : path_(path), serial_(++last_serial) {
  if (path.empty()) {
    throw StoreError("no database configured (set LABDESK_DB or configure the host)");
  }
  const int status = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
  if (status != SQLITE_OK) {
    const std::string reason = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(status);
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError(path + ": cannot open the database: " + reason);
  }
  try {
    // SQLite opens a file it may not write read-only without a word; the
    // lookups write their remembered selections, so such a file is refused.
    if (sqlite3_db_readonly(db_, "main") == 1) throw StoreError("the file is read-only");
    sqlite3_busy_handler(db_, &Database::wait_for_lock, this);
    check_schema();
    char* message = nullptr;
    const char* settings = use == Use::kShared ? kSharedSettings : kBuildingSettings;
    if (sqlite3_exec(db_, settings, nullptr, nullptr, &message) != SQLITE_OK) {
      const std::string reason = message != nullptr ? message : "unknown error";
      sqlite3_free(message);
      throw StoreError("cannot set the journal mode: " + reason);
    }
  } catch (const StoreError& error) {
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError(path + ": " + error.what());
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
  sqlite3_close(db_);
}

void Database::check_schema() {
  // Reading the version is the first read of the file: a file that is not
  // a database, or is damaged at its start, fails here.
  sqlite3_stmt* version = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &version, nullptr) != SQLITE_OK ||
      sqlite3_step(version) != SQLITE_ROW) {
    const std::string reason = sqlite3_errmsg(db_);
    sqlite3_finalize(version);
    throw StoreError("not a readable database: " + reason);
  }
  const int found = sqlite3_column_int(version, 0);
  sqlite3_finalize(version);
  if (found != kSchemaVersion) {
    throw StoreError("schema version " + std::to_string(found) + ", expected " +
                     std::to_string(kSchemaVersion) +
                     (found == 0 ? " (an empty or foreign database?)" : ""));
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
