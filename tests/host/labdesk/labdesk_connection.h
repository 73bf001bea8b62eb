// A connection of a test's own to a host database file, for setting it up and
// reading what the labdesk runs left in it; failures fail the test.
#ifndef TESTS_HOST_LABDESK_LABDESK_CONNECTION_H
#define TESTS_HOST_LABDESK_LABDESK_CONNECTION_H

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace desk_test {

class Connection {
 public:
  explicit Connection(const std::filesystem::path& path);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Every row of `sql` with `text` bound to its one parameter, if it has one.
  std::vector<std::vector<std::string>> rows(const char* sql, const std::string& text = "");
  void write_setting(const std::string& key, const std::string& value);
  // The value stored under `key`, or "(none)".
  std::string setting(const std::string& key);

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace desk_test

#endif
