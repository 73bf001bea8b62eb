// One libpq connection for a test, and the rows a statement gives as text.
#ifndef TESTS_PGTEST_PG_CONNECTION_H
#define TESTS_PGTEST_PG_CONNECTION_H

#include <string>
#include <vector>

struct pg_conn;

namespace pgtest {

using Rows = std::vector<std::vector<std::string>>;

class Connection {
 public:
  // Connects; throws std::runtime_error with libpq's message when it cannot.
  explicit Connection(const std::string& uri);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Runs one or more statements; throws with libpq's message on an error.
  void exec(const std::string& sql);
  // The last statement's rows, every value as text ("" for NULL).
  Rows rows(const std::string& sql);

 private:
  pg_conn* connection_ = nullptr;
};

// libpq's message when a connection to `uri` fails; "" when it connects.
std::string connection_error(const std::string& uri);

}  // namespace pgtest

#endif
