// Which backend a configured database text opens: a path is a SQLite file, a
// PostgreSQL URI that cannot be opened is refused clearly by every way the
// store opens one.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "host/store/open_connection.h"
#include "host/store/postgresql/postgresql_backend.h"
#include "host/store/shared_connection.h"
#include "host/store/sqlite/sqlite_connection.h"
#include "host/store/store_config.h"
#include "host/store/store_error.h"
#include "hostapi/record_manager.h"
#include "temp_database.h"

namespace {

using host::store::StoreError;

std::string error_of(const std::function<void()>& open) {
  try {
    open();
  } catch (const StoreError& error) {
    return error.what();
  }
  return "";
}

TEST(OpenConnection, APathOpensTheSqliteFileByThatName) {
  store_test::TempDatabase temp;
  const auto connection = host::store::open_connection(temp.path());
  EXPECT_EQ(connection->name(), temp.path());
  EXPECT_EQ(host::store::as_sqlite(*connection).path(), temp.path());
}

// A server's socket folder that does not exist: the connect fails at once.
constexpr char kNoServer[] = "host=/nonexistent-lablookup-server";

// What refusing `database` says: a build without libpq refuses every URI
// alike; one with it names the store, but never its password.
std::string refusal_of(const std::string& shown) {
#if defined(LABHOST_POSTGRESQL)
  return shown + ": cannot connect: ";
#else
  (void)shown;
  return "this build has no PostgreSQL support";
#endif
}

TEST(OpenConnection, AnUnreachablePostgresqlUriIsRefusedWithoutItsPassword) {
  const store_test::TempDatabase temp;  // its end puts the configuration back
  struct Case {
    std::string database;
    std::string shown;
    const char* opened_by;
    std::function<void(const std::string&)> open;
  };
  const auto configured = [](const std::string& database) {
    host::store::StoreConfig config;
    config.database = database;
    host::store::configure(config);
    host::store::shared_connection();
  };
  const auto opened = [](const std::string& database) { host::store::open_connection(database); };
  const Case cases[] = {
      {std::string("postgresql://lab:secret@/lab?") + kNoServer,
       std::string("postgresql://lab@/lab?") + kNoServer, "open_connection", opened},
      {std::string("postgres://lab:secret@/lab?") + kNoServer,
       std::string("postgres://lab@/lab?") + kNoServer, "open_connection", opened},
      {std::string("postgresql:///lab?password=secret&") + kNoServer,
       std::string("postgresql:///lab?") + kNoServer, "the configured database", configured},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.database + " by " + c.opened_by);
    const std::string error = error_of([&] { c.open(c.database); });
    EXPECT_TRUE(error.starts_with(refusal_of(c.shown))) << error;
    EXPECT_EQ(error.find("secret"), std::string::npos) << error;
  }
}

TEST(OpenConnection, TheRecordManagerRefusesAnUnreachableTechnicianFileUriAndSaysWhy) {
  const store_test::TempDatabase temp;
  const std::string uri = std::string("postgres://lab:secret@/lab?") + kNoServer;
  EXPECT_EQ(RecordCall(RECORD_OPEN, uri.c_str(), 0), 12);
  std::ifstream trace(temp.directory() / "trace.log");
  const std::string reported{std::istreambuf_iterator<char>(trace), {}};
  EXPECT_NE(reported.find(refusal_of(std::string("postgres://lab@/lab?") + kNoServer)),
            std::string::npos)
      << reported;
  EXPECT_EQ(reported.find("secret"), std::string::npos) << reported;
}

TEST(OpenConnection, OnlyThePostgresqlSchemesAreUris) {
  const struct {
    const char* database;
    bool uri;
  } cases[] = {
      {"postgresql://host/db", true}, {"postgres://host/db", true}, {"postgresql:db", false},
      {"./postgres://db", false},     {"/tmp/lab.db", false},       {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host::store::is_postgresql_uri(c.database), c.uri) << c.database;
  }
}

}  // namespace
