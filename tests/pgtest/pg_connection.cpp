// Connections throw on every error so that a test stops at the first one,
// with libpq's own words in its failure.
#include "pg_connection.h"

#include <libpq-fe.h>

#include <memory>
#include <stdexcept>

namespace pgtest {

namespace {

// Frees the result on each way out of rows(), including the throw on a failed statement.
struct ResultDeleter {
  void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

}  // namespace

Connection::Connection(const std::string& uri) : connection_(PQconnectdb(uri.c_str())) {
  if (PQstatus(connection_) != CONNECTION_OK) {
    // The message is copied first because PQfinish frees the buffer it lives in. The connection is
    // finished here because a constructor that throws gets no destructor call.
    const std::string message = PQerrorMessage(connection_);
    PQfinish(connection_);
    throw std::runtime_error(message);
  }
}

Connection::~Connection() {
  PQfinish(connection_);
}

void Connection::exec(const std::string& sql) {
  rows(sql);
}

Rows Connection::rows(const std::string& sql) {
  Result result(PQexec(connection_, sql.c_str()));
  // A null result reads as PGRES_FATAL_ERROR, so it ends in the throw below. An empty statement
  // has a status of its own and throws as well.
  const ExecStatusType status = PQresultStatus(result.get());
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    throw std::runtime_error(PQerrorMessage(connection_));
  }
  // Stays empty for a command that returns no rows, such as CREATE TABLE.
  Rows rows;
  for (int row = 0; row < PQntuples(result.get()); ++row) {
    auto& values = rows.emplace_back();
    for (int column = 0; column < PQnfields(result.get()); ++column) {
      values.emplace_back(PQgetvalue(result.get(), row, column));
    }
  }
  return rows;
}

std::string connection_error(const std::string& uri) {
  try {
    Connection connection(uri);
    return "";
  } catch (const std::runtime_error& refused) {
    return refused.what();
  }
}

}  // namespace pgtest
