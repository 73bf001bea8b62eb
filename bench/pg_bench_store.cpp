// The benchmark stores on PostgreSQL, over libpq.
#include "pg_bench_store.h"

#include <libpq-fe.h>

#include <fstream>
#include <functional>
#include <memory>

namespace bench {
namespace {

// Finishes the connection whenever a Connection goes out of scope, also on the early returns and
// for one that failed to connect.
struct ConnectionCloser {
  void operator()(PGconn* connection) const { PQfinish(connection); }
};
using Connection = std::unique_ptr<PGconn, ConnectionCloser>;

// Runs `sql`, calling `row` with the result when it gave rows; "" or why not.
std::string run(PGconn* connection, const std::string& sql,
                const std::function<void(PGresult*)>& row = {}) {
  PGresult* result = PQexec(connection, sql.c_str());
  const ExecStatusType status = PQresultStatus(result);
  std::string error;
  if (status == PGRES_TUPLES_OK) {
    // Called once with the whole result, not once for each row, and also when the query found no
    // rows, so the callback has to check the count.
    if (row) row(result);
  } else if (status != PGRES_COMMAND_OK) {
    error = PQerrorMessage(connection);
    while (!error.empty() && error.back() == '\n') error.pop_back();
  }
  // Values from PQgetvalue point into the result and end here; a callback must copy what it wants
  // to keep.
  PQclear(result);
  return error;
}

// Answers null with the reason in error. The message is read before the failed connection is
// finished on return, as it belongs to that connection.
Connection connect(const std::string& uri, std::string& error) {
  Connection connection(PQconnectdb(uri.c_str()));
  if (PQstatus(connection.get()) != CONNECTION_OK) {
    error = PQerrorMessage(connection.get());
    return nullptr;
  }
  // Drops notices, which libpq prints on stderr by default, such as the one DROP DATABASE IF
  // EXISTS gives when there is no such database.
  PQsetNoticeProcessor(
      connection.get(), [](void*, const char*) {}, nullptr);
  return connection;
}

// A database name as an SQL identifier.
std::string quoted(const std::string& name) {
  // A double quote inside the name is doubled, so a"b becomes "a""b".
  std::string text = "\"";
  for (const char c : name) text += c == '"' ? std::string("\"\"") : std::string(1, c);
  return text + "\"";
}

}  // namespace

// Replaces the database in a URI, or adds one, and keeps the query: host/old?x=1 after the scheme
// becomes host/new?x=1, and a bare host becomes host/new. Answers "" when the URI has neither of
// the two schemes.
std::string uri_with_database(const std::string& uri, const std::string& name) {
  std::size_t authority = std::string::npos;
  for (const char* scheme : {"postgresql://", "postgres://"}) {
    if (uri.starts_with(scheme)) authority = std::char_traits<char>::length(scheme);
  }
  if (authority == std::string::npos) return "";
  // Both searches start after the scheme, whose own slashes would otherwise be found first.
  const std::size_t query = uri.find('?', authority);
  const std::size_t path = uri.find('/', authority);
  // The earlier of the two ends the host part, since a slash after the question mark belongs to a
  // parameter. npos is the largest value, so a missing one loses the comparison.
  const std::size_t authority_end = path < query ? path : query;
  const std::string tail = query == std::string::npos ? "" : uri.substr(query);
  return uri.substr(0, authority_end == std::string::npos ? uri.size() : authority_end) + "/" +
         name + tail;
}

std::string demo_database_name(int64_t samples) {
  return "demo_v3_seed1_" + std::to_string(samples);
}

// Encodes only spaces and equals signs: -c a=b becomes -c%20a%3Db. The caller must not pass other
// characters that have a meaning in a URI.
std::string uri_with_server_option(const std::string& uri, const std::string& option) {
  std::string encoded;
  for (const char c : option) {
    if (c == ' ') {
      encoded += "%20";
    } else if (c == '=') {
      encoded += "%3D";
    } else {
      encoded += c;
    }
  }
  return uri + (uri.find('?') == std::string::npos ? "?" : "&") + "options=" + encoded;
}

// Takes the middle of the ID range, not of the row count: IDs 1 to 1000 give 500, and a gap there
// moves on to the next sample that has a patient. A failed connection or an empty store leaves the
// result as it was default-made.
Middle read_pg_middle(const std::string& uri) {
  Middle middle;
  std::string error;
  const Connection connection = connect(uri, error);
  if (!connection) return middle;
  run(connection.get(),
      "SELECT s.sample_id, p.pid, s.unique_id FROM sample s JOIN patient p"
      " ON p.unique_id = s.patient_unique WHERE s.unique_id >="
      " (SELECT (min(unique_id) + max(unique_id)) / 2 FROM sample)"
      " ORDER BY s.unique_id LIMIT 1",
      [&](PGresult* result) {
        if (PQntuples(result) != 1) return;
        middle.sample_id = PQgetvalue(result, 0, 0);
        middle.pid = PQgetvalue(result, 0, 1);
        middle.sample = static_cast<uint32_t>(std::stoul(PQgetvalue(result, 0, 2)));
      });
  return middle;
}

// Each statement is sent by itself because PostgreSQL refuses to create or drop a database inside
// a transaction block. The server URI must name neither database: the one in use cannot be
// dropped, and a template cannot be copied while other sessions are connected to it.
std::string copy_database(const std::string& server_uri, const std::string& template_name,
                          const std::string& name) {
  std::string error;
  const Connection connection = connect(server_uri, error);
  if (!connection) return error;
  // FILE_COPY: the files as they are, not every page through the WAL.
  for (const std::string& sql : {"DROP DATABASE IF EXISTS " + quoted(name) + " WITH (FORCE)",
                                 "CREATE DATABASE " + quoted(name) + " TEMPLATE " +
                                     quoted(template_name) + " STRATEGY = FILE_COPY",
                                 std::string("CHECKPOINT")}) {
    error = run(connection.get(), sql);
    if (!error.empty()) return sql + ": " + error;
  }
  return "";
}

void StatementLog::mark() {
  std::error_code missing;
  mark_ = std::filesystem::file_size(file_, missing);
  // A log that does not exist yet is counted from its start.
  if (missing) mark_ = 0;
}

// Answers -1 when the log cannot be opened, which differs from 0, no statements since the mark. A
// statement logged over several lines counts once, as its first line alone carries the prefix.
int64_t StatementLog::since_mark() const {
  std::ifstream in(file_);
  if (!in) return -1;
  in.seekg(static_cast<std::streamoff>(mark_));
  int64_t statements = 0;
  for (std::string line; std::getline(in, line);) {
    // "LOG:  statement: ..." (a simple query), "LOG:  execute NAME: ..."
    if (line.find("LOG:  statement: ") != std::string::npos ||
        line.find("LOG:  execute ") != std::string::npos) {
      ++statements;
    }
  }
  return statements;
}

}  // namespace bench
