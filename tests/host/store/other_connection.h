// A plain connection of a test's own to the store, as another program's:
// SQLite on a file's path, libpq on a PostgreSQL URI; none of the store's
// own waiting or checks.
#ifndef TESTS_HOST_STORE_OTHER_CONNECTION_H
#define TESTS_HOST_STORE_OTHER_CONNECTION_H

#include <memory>
#include <string>

namespace store_test {

class OtherConnection {
 public:
  explicit OtherConnection(const std::string& database);
  ~OtherConnection();
  OtherConnection(const OtherConnection&) = delete;
  OtherConnection& operator=(const OtherConnection&) = delete;

  // Runs SQL: "" when it succeeded, else the backend's reason.
  std::string exec(const std::string& sql);
  // Begins a transaction holding the lock a settings write needs: SQLite's
  // write lock (BEGIN IMMEDIATE); on PostgreSQL the setting table's, the
  // only one a desk writes.
  std::string begin_write();

 private:
  struct Backend;
  std::unique_ptr<Backend> backend_;
};

}  // namespace store_test

#endif
