// Temporary host databases for the store tests.
#include "temp_database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <stdexcept>

#include "host/store/shared_connection.h"
#include "host/store/sqlite/database_builder.h"
#include "host/store/sqlite/name_order_keys.h"
#include "host/store/sqlite/sqlite_connection.h"
#include "host/store/store_config.h"
#include "host/store/store_error.h"
#include "test_backend.h"
#if defined(STORE_TEST_POSTGRESQL)
#include "pg_store.h"
#endif

namespace store_test {

#if !defined(STORE_TEST_POSTGRESQL)
// Never made: a build without PostgreSQL runs every test on SQLite.
class PgStore {
 public:
  const std::string& desk_uri() const { return none_; }
  const std::string& owner_uri() const { return none_; }
  void exec(const std::string&) const {}
  void refresh_name_order() const {}
  Rows rows(const std::string&) const { return {}; }

 private:
  std::string none_;
};
#endif

TempDatabase::TempDatabase() {
  // mkdtemp replaces the six X in place, so the string must be writable and afterwards holds the
  // name of the new directory.
  std::string pattern = (std::filesystem::temp_directory_path() / "labstore-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a temporary directory";
  directory_ = pattern;
#if defined(STORE_TEST_POSTGRESQL)
  if (on_postgresql()) {
    try {
      pg_ = std::make_unique<PgStore>();
    } catch (const std::exception& error) {
      // The failure is recorded without leaving the constructor. pg_ stays null, so the object
      // goes on with a SQLite file and its methods still have a database to work on.
      ADD_FAILURE() << "no PostgreSQL store: " << error.what();
    }
  }
#endif
  if (!pg_) {
    EXPECT_EQ(host::store::create_database_file(path()), "");
  }
  // Comes after the directory and pg_ are set, because path() reads both.
  host::store::StoreConfig config;
  config.database = path();
  config.context = 0x2F;
  config.trace_log = (directory_ / "trace.log").string();
  host::store::configure(config);
}

TempDatabase::~TempDatabase() {
  host::store::configure({});
  // The store's connection is closed before the database under it is dropped and its directory
  // removed.
  host::store::close_shared_connection();
  pg_.reset();
  // The overload with an error code does not throw over a file it can't remove, as a destructor
  // must not.
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

std::string TempDatabase::path() const {
  // Asks pg_ and not on_postgresql(), so the answer fits the database that was really made, also
  // after a PostgreSQL store failed to start.
  return pg_ ? pg_->desk_uri() : (directory_ / "lab.db").string();
}

std::string TempDatabase::owner_path() const {
  return pg_ ? pg_->owner_uri() : path();
}

void TempDatabase::exec(const std::string& sql) const {
  // The SQL goes first, since the keys are made for the patients it adds.
  exec_raw(sql);
  if (pg_) {
    // As labstore would; a store refused at open keeps the keys as they
    // were, as on SQLite.
    try {
      pg_->refresh_name_order();
    } catch (const host::store::StoreError&) {
    } catch (const std::exception& error) {
      ADD_FAILURE() << "name order keys not made: " << error.what();
    }
    return;
  }
  sqlite3* db = nullptr;
  // A fatal assertion returns from this method alone; the test that called it runs on, marked as
  // failed.
  ASSERT_EQ(sqlite3_open(path().c_str(), &db), SQLITE_OK);
  // As the store's next open would; a test that refuses writes keeps the
  // keys as they were, as the store does.
  try {
    host::store::refresh_name_order(db, *host::store::open_name_collation(db));
  } catch (const host::store::StoreError&) {
  }
  sqlite3_close(db);
}

void TempDatabase::exec_raw(const std::string& sql) const {
  if (pg_) {
    try {
      pg_->exec(sql);
    } catch (const std::exception& error) {
      ADD_FAILURE() << error.what() << "\n" << sql;
    }
    return;
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path().c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  const int status = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  // sqlite3_exec sets the message on an error and leaves it null otherwise. It stops at the first
  // statement that fails, and what ran before it outside a transaction stays in the database.
  EXPECT_EQ(status, SQLITE_OK) << (message != nullptr ? message : "") << "\n" << sql;
  sqlite3_free(message);
  sqlite3_close(db);
}

std::string TempDatabase::value(const std::string& sql) const {
  const Rows found = rows(sql);
  // No row, a NULL and an empty text all come out as ""; a test that has to tell them apart needs
  // rows().
  return found.empty() || found.front().empty() ? "" : found.front().front().value_or("");
}

Rows TempDatabase::rows(const std::string& sql) const {
  if (pg_) {
    try {
      return pg_->rows(sql);
    } catch (const std::exception& error) {
      ADD_FAILURE() << error.what() << "\n" << sql;
      return {};
    }
  }
  Rows found;
  sqlite3* db = nullptr;
  if (sqlite3_open(path().c_str(), &db) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
      while (sqlite3_step(statement) == SQLITE_ROW) {
        auto& values = found.emplace_back();
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
          // The text is asked for before its size: this call may convert the value, and
          // sqlite3_column_bytes then counts the bytes of the converted text.
          const auto* text = sqlite3_column_text(statement, column);
          if (text == nullptr) {
            values.emplace_back();
          } else {
            // Built with its length, so that a value with a NUL inside is not cut there.
            values.emplace_back(
                std::string(reinterpret_cast<const char*>(text),
                            static_cast<std::size_t>(sqlite3_column_bytes(statement, column))));
          }
        }
      }
    } else {
      ADD_FAILURE() << sqlite3_errmsg(db) << "\n" << sql;
    }
    // Finalized before the close, which would otherwise be refused. After a failed prepare the
    // pointer is null, and finalizing that does nothing.
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return found;
}

std::vector<std::string> TempDatabase::tables() const {
  // PostgreSQL's own catalogs lie in other schemas, and the filter on type leaves SQLite's indexes
  // out.
  const Rows found = rows(pg_ ? "SELECT tablename FROM pg_tables WHERE schemaname = 'public'"
                              : "SELECT name FROM sqlite_schema WHERE type = 'table'");
  std::vector<std::string> names;
  for (const auto& row : found) names.push_back(row.at(0).value_or(""));
  return names;
}

}  // namespace store_test
