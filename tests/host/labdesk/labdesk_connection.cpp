// The test's own connection: plain SQLite, no busy handling of the store's.
#include "labdesk_connection.h"

#include <gtest/gtest.h>

namespace desk_test {

Connection::Connection(const std::filesystem::path& path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(db_);
  }
}

Connection::~Connection() {
  sqlite3_close(db_);
}

std::vector<std::vector<std::string>> Connection::rows(const char* sql, const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
    return rows;
  }
  if (sqlite3_bind_parameter_count(statement) == 1) {
    sqlite3_bind_text(statement, 1, text.c_str(), -1, SQLITE_TRANSIENT);
  }
  while (sqlite3_step(statement) == SQLITE_ROW) {
    std::vector<std::string>& row = rows.emplace_back();
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
      const unsigned char* value = sqlite3_column_text(statement, column);
      row.emplace_back(value != nullptr ? reinterpret_cast<const char*>(value) : "");
    }
  }
  sqlite3_finalize(statement);
  return rows;
}

void Connection::write_setting(const std::string& key, const std::string& value) {
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO setting (key, value) VALUES (?, ?)", -1,
                               &statement, nullptr),
            SQLITE_OK);
  sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(statement, 2, value.c_str(), -1, SQLITE_TRANSIENT);
  EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db_);
  sqlite3_finalize(statement);
}

std::string Connection::setting(const std::string& key) {
  const auto found = rows("SELECT value FROM setting WHERE key = ?", key);
  return found.empty() ? "(none)" : found[0][0];
}

}  // namespace desk_test
