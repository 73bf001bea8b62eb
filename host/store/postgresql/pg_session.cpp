// The session: connected as PgConnection connects (pg_connect.h),
// each failure turned into a StoreError that never shows the password.
#include "host/store/postgresql/pg_session.h"

#include "host/store/postgresql/pg_connect.h"
#include "host/store/postgresql/pg_encoding.h"
#include "host/store/postgresql/pg_loader.h"
#include "host/store/postgresql/pg_text.h"
#include "host/store/postgresql/uri_redaction.h"
#include "host/store/store_error.h"

namespace host::store::postgresql {

// The members are set in the order they are declared, connection_ first, so shown_name_ does not
// exist yet when pg_connect needs it and the cleaned URI is made a second time here.
PgSession::PgSession(const std::string& uri)
    : connection_(pg_connect(uri, uri_without_password(uri))),
      uri_(uri),
      shown_name_(uri_without_password(uri)) {}

PgSession::~PgSession() {
  libpq().PQfinish(connection_);  // an open transaction ends with the session, rolled back
}

// On the expected status the result stays the caller's to read and clear; on any other it is
// cleared here before the throw. A success leaves last_sqlstate_ as it was, so it names the last
// failure checked, not the last statement.
void PgSession::check(PGresult* result, int expected) {
  if (result != nullptr && libpq().PQresultStatus(result) == expected) return;
  const char* state =
      result != nullptr ? libpq().PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  // The state and the messages point into the result, so both are copied before PQclear. Without a
  // result there is no state and the reason comes from the connection.
  last_sqlstate_ = state != nullptr ? state : "";
  const std::string reason = without_password(
      one_line_reason(result != nullptr && *libpq().PQresultErrorMessage(result) != '\0'
                          ? libpq().PQresultErrorMessage(result)
                          : libpq().PQerrorMessage(connection_)),
      uri_);
  libpq().PQclear(result);
  throw StoreError(shown_name_ + ": " + reason);
}

void PgSession::exec(const std::string& sql) {
  PGresult* result = libpq().PQexec(connection_, sql.c_str());
  // A script's last statement decides its status: a query is fine too.
  if (result != nullptr && libpq().PQresultStatus(result) == PGRES_TUPLES_OK) {
    libpq().PQclear(result);
    return;
  }
  check(result, PGRES_COMMAND_OK);
  libpq().PQclear(result);
}

// The server infers the parameters' types, and the closing 0 asks for text results: a boolean
// arrives as "t" or "f", which callers compare with.
std::vector<TextRow> PgSession::rows(const std::string& sql,
                                     const std::vector<std::string>& parameters) {
  std::vector<const char*> values;
  for (const std::string& parameter : parameters) values.push_back(parameter.c_str());
  PGresult* result = libpq().PQexecParams(connection_, sql.c_str(), static_cast<int>(values.size()),
                                          nullptr, values.data(), nullptr, nullptr, 0);
  check(result, PGRES_TUPLES_OK);
  std::vector<TextRow> found(static_cast<std::size_t>(libpq().PQntuples(result)));
  for (int r = 0; r < libpq().PQntuples(result); ++r) {
    TextRow& row = found[static_cast<std::size_t>(r)];
    for (int c = 0; c < libpq().PQnfields(result); ++c) {
      // PQgetvalue gives an empty string for NULL too, so only PQgetisnull tells the two apart.
      row.push_back(libpq().PQgetisnull(result, r, c) != 0
                        ? std::nullopt
                        : std::optional<std::string>(libpq().PQgetvalue(result, r, c)));
    }
  }
  libpq().PQclear(result);
  return found;
}

void PgSession::copy_in(std::string_view target, std::string_view options, std::string_view data) {
  std::string sql = "COPY " + std::string(target) + " FROM STDIN";
  if (!options.empty()) sql.append(" WITH (").append(options).append(")");
  PGresult* started = libpq().PQexec(connection_, sql.c_str());
  check(started, PGRES_COPY_IN);
  libpq().PQclear(started);
  // libpq takes at most an int's worth a call.
  constexpr std::size_t kPiece = 1 << 20;
  bool sent = true;
  // A piece may end in the middle of a line, since the server joins them: 2.5 MiB goes as two
  // pieces of 1048576 bytes and one of 524288. Empty data sends no piece and the COPY just ends.
  for (std::size_t at = 0; at < data.size() && sent; at += kPiece) {
    const std::string_view piece = data.substr(at, kPiece);
    sent = libpq().PQputCopyData(connection_, piece.data(), static_cast<int>(piece.size())) == 1;
  }
  // A failed send still ends the COPY, so the server's reason comes back.
  libpq().PQputCopyEnd(connection_, sent ? nullptr : "the data could not be sent");
  // The first result holds the COPY's outcome. The others are read until null before check may
  // throw, because libpq takes no new command, not even a ROLLBACK, until then.
  PGresult* result = libpq().PQgetResult(connection_);
  for (PGresult* more = libpq().PQgetResult(connection_); more != nullptr;
       more = libpq().PQgetResult(connection_)) {
    libpq().PQclear(more);
  }
  check(result, PGRES_COMMAND_OK);
  libpq().PQclear(result);
}

std::string PgSession::encoding_refusal() const {
  return postgresql::encoding_refusal(connection_);
}

void PgSession::roll_back_if_open() noexcept {
  // Outside a transaction nothing is sent. The ROLLBACK does not pass through check, so
  // last_sqlstate_ still tells a caller's handler what failed before it.
  const PGTransactionStatusType status = libpq().PQtransactionStatus(connection_);
  if (status == PQTRANS_INTRANS || status == PQTRANS_INERROR)
    libpq().PQclear(libpq().PQexec(connection_, "ROLLBACK"));
}

}  // namespace host::store::postgresql
