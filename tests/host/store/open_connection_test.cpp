// Which backend a configured database text opens: a path is a SQLite file, a
// PostgreSQL URI is refused clearly by every way the store opens one.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "host/store/open_connection.h"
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

TEST(OpenConnection, APostgresqlUriIsRefusedWithoutRepeatingIt) {
  const store_test::TempDatabase temp;  // its end puts the configuration back
  struct Case {
    const char* database;
    const char* opened_by;
    std::function<void(const std::string&)> open;
  };
  const auto configured = [](const std::string& database) {
    host::store::StoreConfig config;
    config.database = database;
    host::store::configure(config);
    host::store::shared_connection();
  };
  const Case cases[] = {
      {"postgresql://lab:secret@db.example/lab", "open_connection",
       [](const std::string& database) { host::store::open_connection(database); }},
      {"postgres://lab:secret@db.example/lab", "open_connection",
       [](const std::string& database) { host::store::open_connection(database); }},
      {"postgresql:///lab?password=secret", "the configured database", configured},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.database) + " by " + c.opened_by);
    const std::string error = error_of([&] { c.open(c.database); });
    EXPECT_EQ(error, "this build has no PostgreSQL support");
    EXPECT_EQ(error.find("secret"), std::string::npos);
  }
}

TEST(OpenConnection, TheRecordManagerRefusesATechnicianFileUriAndSaysWhy) {
  const store_test::TempDatabase temp;
  EXPECT_EQ(RecordCall(RECORD_OPEN, "postgres://lab:secret@/lab", 0), 12);
  std::ifstream trace(temp.directory() / "trace.log");
  const std::string reported{std::istreambuf_iterator<char>(trace), {}};
  EXPECT_NE(reported.find("this build has no PostgreSQL support"), std::string::npos) << reported;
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
