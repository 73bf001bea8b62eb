// The test's own connection: no busy handling of the store's, so that what
// it reads is what the runs left, not what the store's code makes of it.
#include "labdesk_connection.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "host/store/open_connection.h"
#include "host/store/postgresql/postgresql_backend.h"
#if defined(STORE_TEST_POSTGRESQL)
#include <libpq-fe.h>

#include "host/store/postgresql/pg_text.h"
#endif

namespace desk_test {

using Rows = std::vector<std::vector<std::string>>;

// What the two backends share, so that Connection's methods run the same SQL on either store.
// Connection's constructor picks one by the form of the store's name and owns it; rows() and
// write_setting() forward to it, and setting() goes through rows(). Statements are written with
// SQLite's ?1 and ?2, which the PostgreSQL side rewrites before sending. A failure is recorded
// against the running test rather than thrown, so callers go on with whatever rows came back.
struct Connection::Backend {
  virtual ~Backend() = default;
  virtual Rows rows(const char* sql, const std::string& text) = 0;
  // `sql` with the two values bound to ?1 and ?2, no rows.
  virtual void write(const char* sql, const std::string& first, const std::string& second) = 0;
};

namespace {

// Either backend takes this upsert; the setting table has no other column.
constexpr const char* kWriteSetting =
    "INSERT INTO setting (key, value) VALUES (?1, ?2)"
    " ON CONFLICT (key) DO UPDATE SET value = excluded.value";

class SqliteBackend final : public Connection::Backend {
 public:
  // Without SQLITE_OPEN_CREATE a missing file is a failure, not a new empty database. ADD_FAILURE
  // is used since the ASSERT macros return from the function, which a constructor does not allow.
  explicit SqliteBackend(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(db_);
    }
  }
  // SQLite usually hands out a handle even when opening fails, so the close is due then too; on a
  // null handle it does nothing.
  ~SqliteBackend() override { sqlite3_close(db_); }
  SqliteBackend(const SqliteBackend&) = delete;
  SqliteBackend& operator=(const SqliteBackend&) = delete;

  Rows rows(const char* sql, const std::string& text) override {
    Rows rows;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
      return rows;
    }
    // A statement without a parameter skips the bind, so the default empty text is harmless there.
    if (sqlite3_bind_parameter_count(statement) == 1) {
      sqlite3_bind_text(statement, 1, text.c_str(), -1, SQLITE_TRANSIENT);
    }
    int status = SQLITE_ROW;
    // With no busy handler set, a lock held by another process ends this loop at once with
    // SQLITE_BUSY, which the check for SQLITE_DONE below reports.
    while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
      std::vector<std::string>& row = rows.emplace_back();
      for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        const unsigned char* value = sqlite3_column_text(statement, column);
        // SQL NULL comes back as a null pointer, from which no string may be built; it is given as
        // "", the same as an empty value.
        row.emplace_back(value != nullptr ? reinterpret_cast<const char*>(value) : "");
      }
    }
    EXPECT_EQ(status, SQLITE_DONE) << sql << ": " << sqlite3_errmsg(db_);
    sqlite3_finalize(statement);
    return rows;
  }
  void write(const char* sql, const std::string& key, const std::string& value) override {
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db_);
    // Parameters count from 1 here, while the result columns above count from 0.
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, value.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db_);
    sqlite3_finalize(statement);
  }

 private:
  sqlite3* db_ = nullptr;
};

#if defined(STORE_TEST_POSTGRESQL)
class PgBackend final : public Connection::Backend {
 public:
  // PQconnectdb waits until the connection is made or has failed, so the status can be read
  // straight away.
  explicit PgBackend(const std::string& uri) : connection_(PQconnectdb(uri.c_str())) {
    if (PQstatus(connection_) != CONNECTION_OK) {
      ADD_FAILURE() << "cannot connect: " << PQerrorMessage(connection_);
    }
  }
  // PQfinish is due after a failed connection as well, since libpq still allocates the object.
  ~PgBackend() override { PQfinish(connection_); }
  PgBackend(const PgBackend&) = delete;
  PgBackend& operator=(const PgBackend&) = delete;

  Rows rows(const char* sql, const std::string& text) override {
    const std::string numbered = host::store::postgresql::numbered_parameters(sql);
    const char* values[] = {text.c_str()};
    // PostgreSQL refuses a call whose number of values differs from what the statement takes, so
    // the text is passed only if $1 occurs in it.
    const bool bound = numbered.find("$1") != std::string::npos;
    PGresult* result = PQexecParams(connection_, numbered.c_str(), bound ? 1 : 0, nullptr,
                                    bound ? values : nullptr, nullptr, nullptr, 0);
    Rows rows;
    // A statement that returns no rows ends in PGRES_COMMAND_OK; it has no tuples, so the loop
    // adds nothing and the result is empty.
    if (PQresultStatus(result) == PGRES_TUPLES_OK || PQresultStatus(result) == PGRES_COMMAND_OK) {
      for (int row = 0; row < PQntuples(result); ++row) {
        std::vector<std::string>& values_of_row = rows.emplace_back();
        for (int column = 0; column < PQnfields(result); ++column) {
          // PQgetvalue gives "" for NULL, which matches the SQLite side. The strings are copied
          // here because PQclear frees the originals.
          values_of_row.emplace_back(PQgetvalue(result, row, column));
        }
      }
    } else {
      ADD_FAILURE() << sql << ": " << PQerrorMessage(connection_);
    }
    PQclear(result);
    return rows;
  }
  void write(const char* sql, const std::string& key, const std::string& value) override {
    const std::string numbered = host::store::postgresql::numbered_parameters(sql);
    const char* values[] = {key.c_str(), value.c_str()};
    PGresult* result =
        PQexecParams(connection_, numbered.c_str(), 2, nullptr, values, nullptr, nullptr, 0);
    EXPECT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << PQerrorMessage(connection_);
    PQclear(result);
  }

 private:
  PGconn* connection_;
};
#endif

}  // namespace

// In a build without PostgreSQL a URI fails the test and leaves backend_ null; rows() then returns
// nothing and write_setting() does nothing.
Connection::Connection(const std::string& store) {
  if (!host::store::is_postgresql_uri(store)) {
    backend_ = std::make_unique<SqliteBackend>(store);
    return;
  }
#if defined(STORE_TEST_POSTGRESQL)
  backend_ = std::make_unique<PgBackend>(store);
#else
  ADD_FAILURE() << store << ": this build has no PostgreSQL support";
#endif
}

// Defined here because unique_ptr must see the whole of Backend to delete it, and the header only
// declares it.
Connection::~Connection() = default;

Rows Connection::rows(const char* sql, const std::string& text) {
  return backend_ ? backend_->rows(sql, text) : Rows{};
}

void Connection::write_setting(const std::string& key, const std::string& value) {
  if (backend_) backend_->write(kWriteSetting, key, value);
}

std::string Connection::setting(const std::string& key) {
  const Rows found = rows("SELECT value FROM setting WHERE key = ?1", key);
  // No row gives "(none)", while a key stored with an empty value gives "", so a test can tell the
  // two apart.
  return found.empty() ? "(none)" : found[0][0];
}

}  // namespace desk_test
