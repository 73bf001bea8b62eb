// Fresh databases on the shared cluster: empty, usable, apart from each
// other, and gone after the test.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "pg_connection.h"
#include "shared_cluster.h"
#include "throwaway_database.h"

namespace {

using pgtest::Connection;
using pgtest::Rows;
using pgtest::ThrowawayDatabase;

class ThrowawayDatabaseTest : public pgtest::PostgresqlTest {};

// pg_class lists indexes, sequences and views besides tables, so a count of 0 means that public
// holds no relation of these kinds either.
const char* const kTablesOfPublic =
    "SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
    " WHERE n.nspname = 'public'";

TEST_F(ThrowawayDatabaseTest, StartsEmptyAndTakesTablesRowsAndQueries) {
  ThrowawayDatabase db;
  Connection connection(db.uri());
  // Shows that the rewritten URI leads to the new database and not to the cluster's default one.
  EXPECT_EQ(connection.rows("SELECT current_database()"), (Rows{{db.name()}}));
  EXPECT_EQ(connection.rows(kTablesOfPublic), (Rows{{"0"}}));
  // Inserted with id 2 first, so the ordered result below comes from the query and not from
  // insertion order.
  connection.exec(
      "CREATE TABLE sample (id integer PRIMARY KEY, label text);"
      "INSERT INTO sample VALUES (2, 'S2'), (1, 'S1')");
  EXPECT_EQ(connection.rows("SELECT id, label FROM sample ORDER BY id"),
            (Rows{{"1", "S1"}, {"2", "S2"}}));
  EXPECT_THROW(connection.exec("INSERT INTO sample VALUES (1, 'again')"), std::runtime_error)
      << "the key holds: the database is a real one";
}

TEST_F(ThrowawayDatabaseTest, TwoDoNotSeeEachOther) {
  ThrowawayDatabase first;
  ThrowawayDatabase second;
  ASSERT_NE(first.name(), second.name());
  Connection in_first(first.uri());
  Connection in_second(second.uri());
  in_first.exec("CREATE TABLE shared_name (x integer); INSERT INTO shared_name VALUES (1)");
  EXPECT_EQ(in_second.rows(kTablesOfPublic), (Rows{{"0"}}));
  // The same table name with another column type: this would throw if both URIs led to one
  // database. The counts that follow show that the row stayed in the first.
  in_second.exec("CREATE TABLE shared_name (x text)");
  EXPECT_EQ(in_second.rows("SELECT count(*) FROM shared_name"), (Rows{{"0"}}));
  EXPECT_EQ(in_first.rows("SELECT x FROM shared_name"), (Rows{{"1"}}));
}

TEST_F(ThrowawayDatabaseTest, IsDroppedAtTheEndThoughAConnectionIsStillOpen) {
  std::string name;
  // Lives outside the block so that it outlasts `db`, whose destructor must then drop a database
  // that still has a client.
  std::unique_ptr<Connection> still_open;
  {
    ThrowawayDatabase db;
    name = db.name();
    still_open = std::make_unique<Connection>(db.uri());
    still_open->exec("CREATE TABLE t (x integer)");
  }
  // Connects through the shared cluster's own URI, since the dropped database can no longer be
  // connected to.
  Connection admin(pgtest::shared_cluster_uri());
  EXPECT_EQ(admin.rows("SELECT count(*) FROM pg_database WHERE datname = '" + name + "'"),
            (Rows{{"0"}}));
  // The forced drop ended this session on the server, and Connection does not reconnect, so the
  // next statement throws.
  EXPECT_THROW(still_open->exec("SELECT 1"), std::runtime_error);
}

}  // namespace
