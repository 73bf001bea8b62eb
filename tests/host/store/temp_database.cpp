// Temporary host databases for the store tests.
#include "temp_database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>

#include "host/store/shared_connection.h"
#include "host/store/sqlite/database_builder.h"
#include "host/store/sqlite/name_order_keys.h"
#include "host/store/sqlite/sqlite_connection.h"
#include "host/store/store_config.h"
#include "host/store/store_error.h"

namespace store_test {

TempDatabase::TempDatabase() {
  std::string pattern = (std::filesystem::temp_directory_path() / "labstore-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a temporary directory";
  directory_ = pattern;
  const std::string error = host::store::create_database_file(path());
  EXPECT_EQ(error, "");
  host::store::StoreConfig config;
  config.database = path();
  config.context = 0x2F;
  config.trace_log = (directory_ / "trace.log").string();
  host::store::configure(config);
}

TempDatabase::~TempDatabase() {
  host::store::configure({});
  host::store::close_shared_connection();
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

void TempDatabase::exec(const std::string& sql) const {
  exec_raw(sql);
  sqlite3* db = nullptr;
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
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path().c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  const int status = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  EXPECT_EQ(status, SQLITE_OK) << (message != nullptr ? message : "") << "\n" << sql;
  sqlite3_free(message);
  sqlite3_close(db);
}

}  // namespace store_test
