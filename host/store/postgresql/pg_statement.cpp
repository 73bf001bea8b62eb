// Prepared PostgreSQL statements.
#include "host/store/postgresql/pg_statement.h"

#include <cstdlib>
#include <cstring>

#include "host/store/postgresql/pg_loader.h"
#include "host/store/postgresql/pg_text.h"
#include "host/store/store_error.h"

namespace host::store {

using postgresql::libpq;

namespace {

// The type OIDs the binary column reads decode (pg_type.dat).
constexpr Oid kBoolOid = 16;
constexpr Oid kInt8Oid = 20;
constexpr Oid kInt2Oid = 21;
constexpr Oid kInt4Oid = 23;
constexpr Oid kOidOid = 26;

// Counts bytes: a statement of 48 is shown whole, one of 49 loses its last byte to the dots.
std::string quoted_start(std::string_view sql) {
  constexpr std::size_t kShown = 48;
  if (sql.size() <= kShown) return "\"" + std::string(sql) + "\"";
  return "\"" + std::string(sql.substr(0, kShown)) + "...\"";
}

// A network-order integer of `size` bytes, sign-extended.
int64_t big_endian(const char* bytes, int size) {
  // Starting from all ones when the top bit is set does the sign extension: the bytes FF FE shift
  // in to give -2, while 00 05 starts from zero and gives 5.
  uint64_t value = (size > 0 && (static_cast<unsigned char>(bytes[0]) & 0x80) != 0) ? ~0ULL : 0;
  for (int i = 0; i < size; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  return static_cast<int64_t>(value);
}

// The server's command tag starts with the verb, as in "UPDATE 3". A SELECT's tag carries a row
// count as well, so without this test rows read would count as rows changed.
bool is_write(const char* command_status) {
  for (const char* verb : {"INSERT", "UPDATE", "DELETE", "MERGE"}) {
    if (std::strncmp(command_status, verb, std::strlen(verb)) == 0) return true;
  }
  return false;
}

}  // namespace

PgStatement::PgStatement(PgStatementOwner& connection, std::string name, std::string_view sql)
    : connection_(connection), name_(std::move(name)), sql_(sql) {
  const std::string translated = postgresql::numbered_parameters(sql);
  PGresult* prepared =
      libpq().PQprepare(connection_.handle(), name_.c_str(), translated.c_str(), 0, nullptr);
  connection_.check(prepared, PGRES_COMMAND_OK, "cannot prepare " + quoted_start(sql_));
  libpq().PQclear(prepared);
  // No types were given at the prepare, so the server infers them. The description is asked for
  // the number of parameters, which bounds every later bind and sizes the arrays run() sends.
  PGresult* described = libpq().PQdescribePrepared(connection_.handle(), name_.c_str());
  connection_.check(described, PGRES_COMMAND_OK, "cannot prepare " + quoted_start(sql_));
  parameters_.resize(static_cast<std::size_t>(libpq().PQnparams(described)));
  libpq().PQclear(described);
}

PgStatement::~PgStatement() {
  clear_result();
  // The prepared statement goes with the server's session: a closing
  // connection need not deallocate it.
}

// Placeholders count from 1, the vector from 0; an index outside the statement's parameters throws
// before anything is stored.
PgStatement::Parameter& PgStatement::parameter(int index) {
  if (index < 1 || static_cast<std::size_t>(index) > parameters_.size()) {
    throw StoreError(connection_.shown_name() + ": no parameter " + std::to_string(index) + " in " +
                     quoted_start(sql_));
  }
  return parameters_[static_cast<std::size_t>(index - 1)];
}

// Binding only stores the value; it is sent by the first step after a reset. A value bound while a
// result is held does not reach the server, as the reset needed for another run forgets it.
void PgStatement::bind_integer(int index, int64_t value) {
  parameter(index) = {std::to_string(value), true, false};
}

void PgStatement::bind_text(int index, std::string_view text) {
  parameter(index) = {std::string(text), true, false};
}

void PgStatement::bind_text_kept(int index, std::string_view text) {
  // libpq copies every value into its message anyway.
  bind_text(index, text);
}

// Null data is bound as an empty blob, whatever the size, and not as NULL: run() sends NULL only
// for a parameter left unbound.
void PgStatement::bind_blob(int index, const void* data, int size) {
  const char* bytes = static_cast<const char*>(data);
  parameter(index) = {std::string(bytes, bytes == nullptr ? 0 : static_cast<std::size_t>(size)),
                      true, true};
}

void PgStatement::run() {
  // The pointers borrow the bytes of parameters_, which stay unchanged during the call. The
  // lengths matter for binary values, which may hold zero bytes; libpq ignores them for text.
  std::vector<const char*> values;
  std::vector<int> lengths;
  std::vector<int> formats;
  for (const Parameter& p : parameters_) {
    values.push_back(p.bound ? p.bytes.data() : nullptr);  // unbound: NULL, as SQLite
    lengths.push_back(static_cast<int>(p.bytes.size()));
    formats.push_back(p.binary ? 1 : 0);
  }
  result_ =
      libpq().PQexecPrepared(connection_.handle(), name_.c_str(), static_cast<int>(values.size()),
                             values.data(), lengths.data(), formats.data(), 1);
  const ExecStatusType status = libpq().PQresultStatus(result_);
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
    // check clears the result and throws, so result_ must let go of it first; otherwise the next
    // clear_result() would free it again. Neither accepted status gets here, so expecting
    // PGRES_TUPLES_OK is sure to throw.
    PGresult* failed = result_;
    result_ = nullptr;
    connection_.check(failed, PGRES_TUPLES_OK, "cannot run " + quoted_start(sql_));
  }
  changed_rows_ =
      is_write(libpq().PQcmdStatus(result_)) ? std::atoll(libpq().PQcmdTuples(result_)) : 0;
  connection_.count_changes(changed_rows_);
}

// With two held rows the calls answer true, true, false, and row_ then stays at 2. A statement
// without rows answers false at once, and stepping on does not run it again: only a reset does.
bool PgStatement::step() {
  if (result_ == nullptr) run();
  if (row_ < libpq().PQntuples(result_)) ++row_;
  return row_ < libpq().PQntuples(result_);
}

void PgStatement::clear_result() {
  libpq().PQclear(result_);
  result_ = nullptr;
  row_ = -1;
}

// Unlike sqlite3_reset this also drops the bound values, so each run has to bind all of its
// parameters anew or send NULL for them.
void PgStatement::reset() {
  clear_result();
  for (Parameter& p : parameters_) p = {};
}

// Also true before the first step, after the last row and for a column past the result's, which
// lets the readers below answer 0 or an empty view there.
bool PgStatement::is_null(int column) const {
  return result_ == nullptr || row_ < 0 || row_ >= libpq().PQntuples(result_) ||
         column >= libpq().PQnfields(result_) || libpq().PQgetisnull(result_, row_, column) != 0;
}

int64_t PgStatement::integer(int column) const {
  if (is_null(column)) return 0;
  const char* bytes = libpq().PQgetvalue(result_, row_, column);
  const int size = libpq().PQgetlength(result_, row_, column);
  // The width follows the column's type, so the type decides whether the bytes can be decoded. A
  // numeric, such as the server's sum over BIGINT, throws, but a NULL of that type has already
  // answered 0.
  switch (libpq().PQftype(result_, column)) {
    case kBoolOid:
    case kInt2Oid:
    case kInt4Oid:
    case kInt8Oid:
    case kOidOid:
      return big_endian(bytes, size);
    default:
      throw StoreError(connection_.shown_name() + ": column " + std::to_string(column) + " of " +
                       quoted_start(sql_) + " is not an integer");
  }
}

std::string_view PgStatement::text(int column) const {
  return blob(column);  // a text's binary form is its bytes
}

// The view points into the held result: it lasts across steps but ends with reset() or the
// statement, so a value needed longer must be copied.
std::string_view PgStatement::blob(int column) const {
  if (is_null(column)) return {};
  return {libpq().PQgetvalue(result_, row_, column),
          static_cast<std::size_t>(libpq().PQgetlength(result_, row_, column))};
}

// The count is of the latest successful run and outlives reset(); it is 0 before the first run and
// after a read.
int64_t PgStatement::changed_rows() const {
  return changed_rows_;
}

}  // namespace host::store
