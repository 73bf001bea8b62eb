// A server database whose encoding is not UTF8 holds no store: labstore's
// create and demo make none there, and a store made there by hand is refused
// by the desk's open, check, upgrade and passwd, each naming the encoding
// found and the one needed. SQL_ASCII keeps whatever bytes it is given, and
// one stored name that is not UTF-8 fails every read of the patients.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/store/open_connection.h"
#include "host/store/postgresql/schema.h"
#include "host/store/store_error.h"
#include "pg_connection.h"
#include "program_run.h"
#include "scratch_directory.h"
#include "shared_cluster.h"
#include "throwaway_database.h"

namespace {

using pgtest::Connection;
using pgtest::ThrowawayDatabase;

class ServerEncodingTest : public pgtest::PostgresqlTest {};

constexpr const char* kSqlAscii =
    "ENCODING 'SQL_ASCII' TEMPLATE template0 LC_COLLATE 'C' LC_CTYPE 'C'";
constexpr const char* kRefusal = "the database's encoding is SQL_ASCII; the store needs UTF8";

using Finished = test_support::ProgramOutcome;

// labstore with `arguments` in a folder of its own, nothing on its input.
Finished labstore(const std::vector<std::string>& arguments) {
  const store_test::ScratchDirectory folder;
  test_support::Program run{.arguments = {LABSTORE_COMMAND},
                            .environment = {.set = {"LABSTORE_TEST_ONLY_MINIMUM_COST=1"}},
                            .folder = folder.path()};
  run.arguments.insert(run.arguments.end(), arguments.begin(), arguments.end());
  return test_support::run_program(run);
}

std::string tables_of(Connection& connection) {
  return connection.rows(
      "SELECT count(*) FROM pg_class WHERE relnamespace = 'public'::regnamespace")[0][0];
}

TEST_F(ServerEncodingTest, LabstoreMakesNoStoreThere) {
  for (const char* command : {"create", "demo"}) {
    SCOPED_TRACE(command);
    ThrowawayDatabase database(kSqlAscii);
    std::vector<std::string> arguments = {command, database.uri()};
    if (std::string(command) == "demo") arguments.insert(arguments.end(), {"--samples", "500"});
    const Finished run = labstore(arguments);
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(kRefusal), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("nothing was changed"), std::string::npos) << run.err;
    Connection connection(database.uri());
    EXPECT_EQ(tables_of(connection), "0");
  }
}

TEST_F(ServerEncodingTest, AStoreMadeThereIsRefusedByEveryOpen) {
  ThrowawayDatabase database(kSqlAscii);
  {
    Connection connection(database.uri());
    connection.exec(host::store::postgresql::create_schema_script());
    // Latin-1's ü, which UTF-8 never has alone.
    connection.exec(
        "INSERT INTO patient (unique_id, pid, last_name, first_name) "
        "VALUES (1, 'P1', E'M\\xfcller', 'Erika');"
        "INSERT INTO passwds (tech_code, name) VALUES ('AMS1', 'Anna')");
  }
  std::string open_error;
  try {
    const auto opened = host::store::open_connection(database.uri());
  } catch (const host::store::StoreError& error) {
    open_error = error.what();
  }
  EXPECT_NE(open_error.find(kRefusal), std::string::npos) << "the desk's open: " << open_error;

  const std::string& uri = database.uri();
  struct Case {
    std::vector<std::string> arguments;
    int status;
  } const cases[] = {{{"check", uri}, 1}, {{"upgrade", uri}, 2}, {{"passwd", uri, "AMS1"}, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    const Finished run = labstore(c.arguments);
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    EXPECT_NE((run.out + run.err).find(kRefusal), std::string::npos) << run.out << run.err;
  }
  Connection connection(database.uri());
  EXPECT_EQ(connection.rows("SELECT count(*) FROM patient WHERE name_order IS NULL")[0][0], "1")
      << "nothing written";
}

}  // namespace
