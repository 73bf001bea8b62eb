// Connecting to a host database on a PostgreSQL server, its statement
// cache, its held read and its write transactions.
#include "host/store/postgresql/pg_connection.h"

#include <optional>
#include <vector>

#include "host/store/host_charset_setting.h"
#include "host/store/postgresql/pg_connect.h"
#include "host/store/postgresql/pg_encoding.h"
#include "host/store/postgresql/pg_loader.h"
#include "host/store/postgresql/pg_name_order.h"
#include "host/store/postgresql/pg_schema_shape.h"
#include "host/store/postgresql/pg_text.h"
#include "host/store/postgresql/schema.h"
#include "host/store/postgresql/uri_redaction.h"
#include "host/store/schema_shape.h"
#include "host/store/shared_connection.h"
#include "host/store/store_error.h"
#include "host/text/host_charset.h"

namespace host::store {

using postgresql::libpq;

namespace {

// SQLSTATE lock_not_available: lock_timeout ran out.
constexpr std::string_view kLockNotAvailable = "55P03";

}  // namespace

// Runs a store's reads and writes over one libpq session, which the constructor opens and keeps
// only after the encoding, the schema and the name order keys have passed. Statements are prepared
// on first use and cached by their SQL text. Readers share one counted transaction: a write
// commits it first, and the next statement begins another while readers remain. Failures that
// libpq reports go through check(), which keeps the SQLSTATE, so that write_at_once() can tell a
// lock timeout from other errors.
PgConnection::PgConnection(const std::string& uri, host::progress::WorkProgress& progress)
    : uri_(uri), shown_name_(postgresql::uri_without_password(uri)) {
  connection_ = postgresql::pg_connect(uri, shown_name_);
  try {
    // Before any row is read: one that is not UTF-8 would fail the read.
    if (const std::string refusal = postgresql::encoding_refusal(connection_); !refusal.empty()) {
      throw StoreError(refusal);
    }
    // Comes before setting(), which reads a table that only a database of our schema is known to
    // have.
    check_schema();
    host_text_ = checked_host_text(setting(kHostCharsetSetting, host::text::kDefaultHostCharset));
    // Must be set before the name order check, which may call name_collation(), and that builds
    // from this locale.
    collation_locale_ = setting(kCollationSetting, "");
    postgresql::require_current_name_order(*this, collation_locale_, shown_name_, progress);
  } catch (const StoreError& error) {
    // A constructor that throws never reaches its destructor, so the session has to be ended here.
    libpq().PQfinish(connection_);
    connection_ = nullptr;
    const std::string message = error.what();
    // Errors from check() already begin with the shown name, those of encoding_refusal() and
    // check_schema() do not; the test keeps the name from appearing twice.
    throw StoreError(message.starts_with(shown_name_ + ": ") ? message
                                                             : shown_name_ + ": " + message);
  }
}

PgConnection::~PgConnection() {
  // The statements hold this object as their owner, so they go while its connection is still open.
  statements_.clear();
  libpq().PQfinish(connection_);  // an open read ends with the session
}

// On success the result stays the caller's to clear; on failure it is cleared here, before the
// throw. A null result counts as a failure.
void PgConnection::check(PGresult* result, int expected, const std::string& what) {
  if (result != nullptr && libpq().PQresultStatus(result) == expected) return;
  const char* state =
      result != nullptr ? libpq().PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  // Copied, as is the reason below, because libpq's pointers lead into the result that PQclear()
  // frees.
  last_sqlstate_ = state != nullptr ? state : "";
  // Without a result (the connection is gone), the connection says why.
  const std::string reason = postgresql::without_password(
      postgresql::one_line_reason(result != nullptr && *libpq().PQresultErrorMessage(result) != '\0'
                                      ? libpq().PQresultErrorMessage(result)
                                      : libpq().PQerrorMessage(connection_)),
      uri_);
  libpq().PQclear(result);
  throw StoreError(shown_name_ + ": " + what + ": " + reason);
}

void PgConnection::command(const char* sql) {
  PGresult* result = libpq().PQexec(connection_, sql);
  check(result, PGRES_COMMAND_OK, std::string("cannot run \"") + sql + "\"");
  libpq().PQclear(result);
}

// The catalogue and the version are read in one round trip, and the
// schema's own shape is worked out while the server reads them: the open
// stays cheap. Without schema_version its read fails, which then says
// nothing more than the catalogue did.
void PgConnection::check_schema() {
  const std::string reads =
      std::string(postgresql::kSchemaShapeQuery) + ";\nSELECT version FROM schema_version";
  if (libpq().PQsendQuery(connection_, reads.c_str()) == 0) {
    // A null result makes check() throw, with the connection's own message as the reason.
    check(nullptr, PGRES_TUPLES_OK, "not a readable database");
  }
  const SchemaShape& expected = store_schema_shape();
  PGresult* found = libpq().PQgetResult(connection_);
  // A failed first statement ends the whole batch on the server, so a second result is asked for
  // only after a good first one. PQgetResult() is called until it answers null, since libpq takes
  // no new command before that.
  PGresult* version =
      libpq().PQresultStatus(found) == PGRES_TUPLES_OK ? libpq().PQgetResult(connection_) : nullptr;
  while (PGresult* rest = libpq().PQgetResult(connection_)) libpq().PQclear(rest);
  if (libpq().PQresultStatus(found) != PGRES_TUPLES_OK) {
    // May be null here, which PQclear() accepts; check() then clears the other result and throws.
    libpq().PQclear(version);
    check(found, PGRES_TUPLES_OK, "not a readable database");
  }
  std::vector<postgresql::CatalogueRow> rows;
  for (int row = 0; row < libpq().PQntuples(found); ++row) {
    postgresql::CatalogueRow& values = rows.emplace_back();
    for (int column = 0; column < libpq().PQnfields(found); ++column) {
      // A NULL column becomes nullopt, kept apart from an empty string, which PQgetvalue() would
      // return for both.
      values.push_back(libpq().PQgetisnull(found, row, column) != 0
                           ? std::nullopt
                           : std::optional<std::string>(libpq().PQgetvalue(found, row, column)));
    }
  }
  libpq().PQclear(found);
  const postgresql::CatalogueShape catalogue = postgresql::shape_from_catalogue(rows);
  const std::string wanted =
      "not a host database of version " + std::to_string(postgresql::kSchemaVersion);
  // Tested before the version's own result, so that a database without the table is told so
  // plainly instead of with the server's error for the failed SELECT.
  if (!catalogue.has_version_table) {
    libpq().PQclear(version);
    throw StoreError(wanted + ": it has no table schema_version");
  }
  check(version, PGRES_TUPLES_OK, "not a readable database");
  // No row or several rows both leave this empty, which is reported below as having no single row.
  const std::string stored =
      libpq().PQntuples(version) == 1 ? libpq().PQgetvalue(version, 0, 0) : "";
  libpq().PQclear(version);
  // Stands before the general comparison so that this version gets the upgrade command and not
  // just a mismatch.
  if (stored == "3") {
    throw StoreError("a host database of version 3; upgrade it with: labstore upgrade " +
                     shown_name_);
  }
  if (stored != std::to_string(postgresql::kSchemaVersion)) {
    throw StoreError(
        wanted + ": " +
        (stored.empty() ? "schema_version has no single row" : "schema_version says " + stored));
  }
  // The server's stores hold the file's tables, keys and checks.
  const std::string mismatch = shape_mismatch(expected, catalogue.shape);
  if (!mismatch.empty()) throw StoreError(wanted + ": " + mismatch);
}

// Reads through PQexecParams, outside the statement cache. The fallback is for a missing key only:
// a key stored with an empty value returns the empty value.
std::string PgConnection::setting(const char* key, const std::string& otherwise) {
  const std::array<const char*, 1> values{key};
  PGresult* found = libpq().PQexecParams(connection_, "SELECT value FROM setting WHERE key = $1", 1,
                                         nullptr, values.data(), nullptr, nullptr, 0);
  check(found, PGRES_TUPLES_OK, "cannot read the setting table");
  const std::string value =
      libpq().PQntuples(found) == 1 ? libpq().PQgetvalue(found, 0, 0) : otherwise;
  libpq().PQclear(found);
  return value;
}

// Built on the first call and kept, so an open whose keys are current need not pay for it. The
// reference holds as long as the connection.
const NameCollation& PgConnection::name_collation() const {
  if (!collation_) collation_ = std::make_shared<const NameCollation>(collation_locale_);
  return *collation_;
}

PgStatement& PgConnection::statement(const char* sql) {
  // Where a paused read resumes: after pause_read() or a write the readers are still counted but
  // no transaction is open. Inside a write one is open, so none is begun here.
  if (readers_ > 0 && !in_transaction()) begin_read();
  auto found = statements_.find(std::string_view(sql));
  if (found == statements_.end()) {
    // Converted here, where the private base is reachable.
    PgStatementOwner& owner = *this;
    auto prepared = std::make_unique<PgStatement>(owner, "lab" + std::to_string(++prepared_), sql);
    // The key is the text, not the pointer, so equal SQL from two places shares one statement. Map
    // entries do not move, so a returned reference outlives later insertions.
    found = statements_.emplace(sql, std::move(prepared)).first;
  }
  return *found->second;
}

// A transaction the server has marked failed still counts as open, since it needs a ROLLBACK. A
// lost connection reports PQTRANS_UNKNOWN and counts as none.
bool PgConnection::in_transaction() const {
  return libpq().PQtransactionStatus(connection_) != PQTRANS_IDLE &&
         libpq().PQtransactionStatus(connection_) != PQTRANS_UNKNOWN;
}

void PgConnection::begin_read() {
  command("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
  ++read_transactions_;
}

// Holds nest: only the first begins a transaction. The count rises after begin_read(), so a hold
// that throws leaves no reader behind.
void PgConnection::hold_read() {
  if (readers_ == 0 && !in_transaction()) begin_read();
  ++readers_;
}

void PgConnection::release_read() {
  if (readers_ == 0) return;
  // With two holds the first release only lowers the count to 1; the second brings it to 0 and
  // commits.
  if (--readers_ == 0 && in_transaction()) command("COMMIT");
}

// Ends the transaction but not the holds: readers_ is untouched, so the next statement() begins a
// read with a newer snapshot.
void PgConnection::pause_read() {
  if (readers_ > 0 && in_transaction()) command("COMMIT");
}

// Two equal snapshots mean the same connection, the same held transaction and no rows counted as
// written in between. Without a held read the answer is the empty Snapshot.
Snapshot PgConnection::snapshot() const {
  if (readers_ == 0 || !in_transaction()) return {};
  return {serial(), read_transactions_, changes_};
}

void PgConnection::roll_back_if_open() {
  // Sent directly and not through command(): a failing ROLLBACK must neither replace the error
  // being passed on nor overwrite last_sqlstate_, which write_at_once() reads afterwards.
  if (in_transaction()) libpq().PQclear(libpq().PQexec(connection_, "ROLLBACK"));
}

void PgConnection::write_in_transaction(int lock_timeout_milliseconds,
                                        const std::function<void()>& write) {
  // A held read is never kept open across a write: the write would be
  // refused by it (READ ONLY), and the readers see the write afterwards.
  pause_read();
  command("BEGIN");
  try {
    // SET LOCAL lasts until the transaction ends, so the limit never reaches later statements; 250
    // gives lock_timeout = '250ms'. It has to follow BEGIN to have effect.
    command(
        ("SET LOCAL lock_timeout = '" + std::to_string(lock_timeout_milliseconds) + "ms'").c_str());
    write();
    command("COMMIT");
  } catch (...) {
    roll_back_if_open();
    throw;
  }
}

void PgConnection::write_at_once(const std::function<void()>& write) {
  // The process's shared connection may be another session with a read held; pausing it lets its
  // readers see this write at their next statement. When it is this connection,
  // write_in_transaction() does the pausing.
  if (Connection* reading = shared_connection_if_open(); reading != nullptr && reading != this) {
    reading->pause_read();
  }
  // A StoreError thrown by the write itself sets no SQLSTATE; without this an older 55P03 would
  // pass it off as a locked database.
  last_sqlstate_.clear();
  try {
    write_in_transaction(kSettingsBusyTimeoutMilliseconds, write);
  } catch (const StoreError&) {
    if (last_sqlstate_ != kLockNotAvailable) throw;
    throw StoreError("database locked by another process for " +
                     std::to_string(kSettingsBusyTimeoutMilliseconds) + " ms");
  }
}

void PgConnection::write_transaction(const std::function<void()>& write) {
  write_in_transaction(kBusyTimeoutMilliseconds, write);
}

}  // namespace host::store
