// Both backends' plain connections; PostgreSQL's where the build has it.
#include "other_connection.h"

#include <sqlite3.h>

#include <stdexcept>

#include "host/store/open_connection.h"
#include "host/store/postgresql/postgresql_backend.h"
#if defined(STORE_TEST_POSTGRESQL)
#include "pg_connection.h"
#endif

namespace store_test {

// Holds whichever connection the database string called for: the constructor opens one backend,
// and exec() and begin_write() go by whether `pg` is set. A connection that failed leaves its
// reason in `refused`, and later calls return that text without running anything, so a test meets
// the failure as an ordinary exec() result.
struct OtherConnection::Backend {
  sqlite3* sqlite = nullptr;
#if defined(STORE_TEST_POSTGRESQL)
  std::unique_ptr<pgtest::Connection> pg;
#endif
  std::string refused;  // why it did not connect
};

OtherConnection::OtherConnection(const std::string& database)
    : backend_(std::make_unique<Backend>()) {
  if (host::store::is_postgresql_uri(database)) {
#if defined(STORE_TEST_POSTGRESQL)
    try {
      backend_->pg = std::make_unique<pgtest::Connection>(database);
    } catch (const std::exception& error) {
      backend_->refused = error.what();
    }
#else
    backend_->refused = "this build has no PostgreSQL support";
#endif
    return;
  }
  // Without SQLITE_OPEN_CREATE a missing file is refused, not made as an empty database.
  if (sqlite3_open_v2(database.c_str(), &backend_->sqlite, SQLITE_OPEN_READWRITE, nullptr) !=
      SQLITE_OK) {
    backend_->refused = sqlite3_errmsg(backend_->sqlite);
  }
}

OtherConnection::~OtherConnection() {
  // Closing a null handle does nothing, which covers a connection to PostgreSQL.
  sqlite3_close(backend_->sqlite);
}

std::string OtherConnection::exec(const std::string& sql) {
  if (!backend_->refused.empty()) return backend_->refused;
#if defined(STORE_TEST_POSTGRESQL)
  if (backend_->pg) {
    try {
      backend_->pg->exec(sql);
    } catch (const std::exception& error) {
      return error.what();
    }
    return "";
  }
#endif
  char* message = nullptr;
  if (sqlite3_exec(backend_->sqlite, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) {
    return "";
  }
  std::string reason = message != nullptr ? message : sqlite3_errmsg(backend_->sqlite);
  // SQLite allocated the message, so it is freed here, once `reason` has its copy; freeing null
  // does nothing.
  sqlite3_free(message);
  return reason;
}

std::string OtherConnection::begin_write() {
#if defined(STORE_TEST_POSTGRESQL)
  if (backend_->pg) return exec("BEGIN; LOCK TABLE setting IN EXCLUSIVE MODE");
#endif
  return exec("BEGIN IMMEDIATE");
}

}  // namespace store_test
