// A connection of a test's own to a host store, for setting it up and
// reading what the labdesk runs left in it: plain SQLite on a file's path,
// plain libpq on a PostgreSQL URI, none of the store's own waiting; failures
// fail the test.
#ifndef TESTS_HOST_LABDESK_LABDESK_CONNECTION_H
#define TESTS_HOST_LABDESK_LABDESK_CONNECTION_H

#include <memory>
#include <string>
#include <vector>

namespace desk_test {

class Connection {
 public:
  explicit Connection(const std::string& store);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Every row of `sql`, values as text, with `text` bound to its one
  // parameter `?1`, if it has one.
  std::vector<std::vector<std::string>> rows(const char* sql, const std::string& text = "");
  void write_setting(const std::string& key, const std::string& value);
  // The value stored under `key`, or "(none)".
  std::string setting(const std::string& key);

  struct Backend;

 private:
  std::unique_ptr<Backend> backend_;
};

}  // namespace desk_test

#endif
