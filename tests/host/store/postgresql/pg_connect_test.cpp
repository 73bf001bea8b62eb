// The connect every connection to a server is made by, the store's and
// labstore's alike: a connect that gives up in time, keepalives that notice a
// server gone silent, UTF8, each of them left to the URI where it says so.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <map>
#include <string>

#include "host/store/postgresql/pg_connect.h"
#include "shared_cluster.h"
#include "throwaway_database.h"

namespace {

namespace pg = host::store::postgresql;

// The options libpq holds for `connection`, by keyword.
std::map<std::string, std::string> options_of(PGconn* connection) {
  std::map<std::string, std::string> options;
  PQconninfoOption* all = PQconninfo(connection);
  for (const PQconninfoOption* option = all; option->keyword != nullptr; ++option) {
    if (option->val != nullptr) options[option->keyword] = option->val;
  }
  PQconninfoFree(all);
  return options;
}

class PgConnect : public pgtest::PostgresqlTest {};

TEST_F(PgConnect, SetsTimeoutKeepalivesAndEncodingUnlessTheUriDoes) {
  const pgtest::ThrowawayDatabase database;
  struct Case {
    const char* uri_adds;  // to the database's URI, which has a query already
    const char* connect_timeout;
    const char* keepalives_idle;
    const char* application_name;
  } const cases[] = {
      {"", "10", "10", "labstore"},
      {"&connect_timeout=3&keepalives_idle=60&application_name=mine", "3", "60", "mine"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uri_adds);
    PGconn* connection = pg::pg_connect(database.uri() + c.uri_adds, "shown");
    std::map<std::string, std::string> options = options_of(connection);
    EXPECT_EQ(options["connect_timeout"], c.connect_timeout);
    EXPECT_EQ(options["keepalives_idle"], c.keepalives_idle);
    EXPECT_EQ(options["keepalives_interval"], std::to_string(pg::kKeepaliveIntervalSeconds));
    EXPECT_EQ(options["keepalives_count"], std::to_string(pg::kKeepaliveCount));
    EXPECT_EQ(options["client_encoding"], "UTF8");
    EXPECT_STREQ(PQparameterStatus(connection, "application_name"), c.application_name);
    PQfinish(connection);
  }
}

}  // namespace
