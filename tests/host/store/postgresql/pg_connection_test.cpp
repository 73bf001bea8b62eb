// The PostgreSQL backend on the throwaway cluster: values through bound
// parameters and back, the held read's snapshot, the settings write's short
// lock wait, the schema check at open, and a server that goes away.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "host/store/connection.h"
#include "host/store/open_connection.h"
#include "host/store/postgresql/schema.h"
#include "host/store/postgresql/uri_redaction.h"
#include "host/store/store_error.h"
#include "own_cluster.h"
#include "pg_connection.h"
#include "shared_cluster.h"
#include "throwaway_database.h"

namespace {

using host::store::Query;
using host::store::StoreError;

// Gives the message of the StoreError that `run` throws, or "" when it returns normally, so a test
// expecting a failure also fails when none comes. An exception of another type is not caught here
// and fails the test by itself.
std::string error_of(const std::function<void()>& run) {
  try {
    run();
  } catch (const StoreError& error) {
    return error.what();
  }
  return "";
}

class PgConnectionTest : public pgtest::PostgresqlTest {
 protected:
  // The base's SetUp may skip the test; returning then leaves both pointers null, which does no
  // harm because GoogleTest does not run the body of a test skipped in SetUp.
  void SetUp() override {
    pgtest::PostgresqlTest::SetUp();
    if (IsSkipped()) return;
    database_ = std::make_unique<pgtest::ThrowawayDatabase>();
    admin_ = std::make_unique<pgtest::Connection>(database_->uri());
    admin_->exec(host::store::postgresql::create_schema_script());
    admin_->exec("INSERT INTO setting (key, value) VALUES ('desk.choice', 'first')");
  }

  std::unique_ptr<host::store::Connection> open() const {
    return host::store::open_connection(database_->uri());
  }
  // "(none)" tells a missing row from a row whose value is empty.
  static std::string choice(host::store::Connection& connection) {
    Query query(connection.statement("SELECT value FROM setting WHERE key = ?1"));
    query.bind(1, std::string_view("desk.choice"));
    return query.step() ? query.text(0) : "(none)";
  }
  // Opens no transaction of its own; the tests call it inside write_at_once.
  static void set_choice(host::store::Connection& connection, const std::string& value) {
    Query query(connection.statement("UPDATE setting SET value = ?2 WHERE key = ?1"));
    query.bind(1, std::string_view("desk.choice")).bind(2, value).run();
  }

  // Declared before admin_, so destroyed after it: the admin connection closes before the database
  // object goes.
  std::unique_ptr<pgtest::ThrowawayDatabase> database_;
  std::unique_ptr<pgtest::Connection> admin_;
};

TEST_F(PgConnectionTest, ValuesComeBackAsBoundAndRowsInOrder) {
  admin_->exec("CREATE TABLE probe (n BIGINT, t TEXT, b BYTEA, small INTEGER)");
  // The length of 4 is needed: built from the literal alone, the string would end at its first NUL
  // and be empty.
  const std::string nul_bytes("\0a\0\xff", 4);
  const struct {
    // The rows stand in ascending order of n, because the loop that reads them back compares them
    // one by one with a SELECT ordered by n.
    int64_t n;
    const char* t;  // null: left unbound, so NULL
    std::string b;
  } rows[] = {
      {std::numeric_limits<int64_t>::min(), "", std::string()},
      {-1, "Grüße, ✓ ñ", nul_bytes},
      {std::numeric_limits<int64_t>::max(), nullptr, std::string("\0", 1)},
  };
  const auto connection = open();
  for (const auto& row : rows) {
    Query insert(
        connection->statement("INSERT INTO probe (n, t, b, small) VALUES (?1, ?2, ?3, ?4)"));
    // Bound out of order on purpose of the numbers: ?4 comes before ?3, and ?2 last or not at all.
    // The remainder keeps the value within a 4-byte INTEGER: the smallest int64_t gives -808, the
    // largest 807.
    insert.bind(1, row.n)
        .bind(4, row.n % 1000)
        .bind_blob(3, row.b.data(), static_cast<int>(row.b.size()));
    if (row.t != nullptr) insert.bind(2, std::string_view(row.t));
    insert.run();
    EXPECT_EQ(insert.changed_rows(), 1);
  }
  Query select(connection->statement("SELECT n, t, b, small FROM probe ORDER BY n"));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.n);
    ASSERT_TRUE(select.step());
    EXPECT_EQ(select.integer(0), row.n);
    // A NULL text reads as "", the same as the first row's empty string, so only is_null tells the
    // two apart.
    EXPECT_EQ(select.is_null(1), row.t == nullptr);
    EXPECT_EQ(select.text(1), row.t != nullptr ? row.t : "");
    EXPECT_EQ(select.blob(2), row.b);
    EXPECT_EQ(select.integer(3), row.n % 1000);  // a 4-byte column, sign kept
  }
  EXPECT_FALSE(select.step());
  // Stepping again past the last row must still say there is none.
  EXPECT_FALSE(select.step());

  Query removal(connection->statement("DELETE FROM probe WHERE n < ?1"));
  removal.bind(1, int64_t{0}).run();
  // The smallest value and -1 are below 0; the largest stays.
  EXPECT_EQ(removal.changed_rows(), 2);
}

TEST_F(PgConnectionTest, AHeldReadSeesAnotherCommitOnlyOnceItIsPaused) {
  const auto reader = open();
  const auto writer = open();
  reader->hold_read();
  EXPECT_EQ(choice(*reader), "first");
  const host::store::Snapshot before = reader->snapshot();
  // Commits on the second connection while the first still holds its read. The reader must go on
  // seeing "first" until pause_read lets its next read take a new snapshot.
  writer->write_at_once([&] { set_choice(*writer, "second"); });
  EXPECT_EQ(choice(*reader), "first");
  EXPECT_TRUE(reader->snapshot().same_as(before));
  reader->pause_read();
  EXPECT_EQ(choice(*reader), "second");
  EXPECT_FALSE(reader->snapshot().same_as(before));
  reader->release_read();
  EXPECT_FALSE(reader->snapshot().same_as(reader->snapshot()));  // none outside a held read
}

TEST_F(PgConnectionTest, ASettingsWriteGivesUpOnAHeldRowLockAndChangesNothing) {
  const auto connection = open();
  pgtest::Connection holder(database_->uri());
  // The transaction stays open, so its row lock lasts until the ROLLBACK and the other
  // connection's UPDATE of the same row has to wait for it.
  holder.exec("BEGIN; UPDATE setting SET value = 'holder' WHERE key = 'desk.choice'");
  const std::string error =
      error_of([&] { connection->write_at_once([&] { set_choice(*connection, "refused"); }); });
  EXPECT_EQ(error, "database locked by another process for 250 ms");
  holder.exec("ROLLBACK");
  EXPECT_EQ(choice(*connection), "first");
  // PostgreSQL refuses further statements in a failed transaction, so this write succeeds only if
  // the refused one was rolled back.
  connection->write_at_once([&] { set_choice(*connection, "after"); });  // usable again
  EXPECT_EQ(admin_->rows("SELECT value FROM setting WHERE key = 'desk.choice'"),
            (pgtest::Rows{{"after"}}));
}

TEST_F(PgConnectionTest, OnlyADatabaseOfTheSchemaVersionOpens) {
  pgtest::ThrowawayDatabase empty;
  // The admin connection is already open, so it can change the version that the open below is to
  // refuse.
  admin_->exec("UPDATE schema_version SET version = 2");
  const struct {
    std::string uri;
    const char* reason;
  } cases[] = {
      {empty.uri(), ": not a host database of version 4: it has no table schema_version"},
      {database_->uri(), ": not a host database of version 4: schema_version says 2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(error_of([&] { host::store::open_connection(c.uri); }),
              host::store::postgresql::uri_without_password(c.uri) + c.reason);
  }
}

class PgServerGoneTest : public pgtest::PostgresqlTest {};

TEST_F(PgServerGoneTest, AStoppedServerGivesAStoreErrorNamingTheStore) {
  // A cluster of its own, since stopping the shared one would take the server from other tests.
  pgtest::OwnCluster cluster;
  pgtest::Connection(cluster.uri()).exec(host::store::postgresql::create_schema_script());
  const auto connection = host::store::open_connection(cluster.uri());
  connection->hold_read();
  // Runs once while the server is up, so that the stop meets a held read already in use.
  Query(connection->statement("SELECT version FROM schema_version")).run();
  cluster.stop();
  const std::string shown = host::store::postgresql::uri_without_password(cluster.uri()) + ": ";
  // The statement that worked before, one not run before, and a write with an empty body: the last
  // must fail although its callback sends nothing.
  const std::function<void()> uses[] = {
      [&] { Query(connection->statement("SELECT version FROM schema_version")).run(); },
      [&] { Query(connection->statement("SELECT count(*) FROM setting")).run(); },
      [&] { connection->write_at_once([] {}); },
  };
  for (const auto& use : uses) {
    const std::string error = error_of(use);
    EXPECT_TRUE(error.starts_with(shown)) << error;
    EXPECT_NE(error.find("server"), std::string::npos) << error;
  }
}

}  // namespace
