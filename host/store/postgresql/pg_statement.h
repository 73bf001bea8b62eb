// A statement prepared once on a PostgreSQL connection under a name of its
// own, run with its values bound as parameters.
#ifndef HOST_STORE_POSTGRESQL_PG_STATEMENT_H
#define HOST_STORE_POSTGRESQL_PG_STATEMENT_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/store/connection.h"
#include "labhost/store_export.h"

struct pg_conn;
struct pg_result;

namespace host::store {

// What a statement asks of the connection it is prepared on (PgConnection):
// the statement is below its connection, which keeps it.
class LABHOST_STORE_API PgStatementOwner {
 public:
  virtual pg_conn* handle() const = 0;
  // The URI without its password, as errors name the database.
  virtual const std::string& shown_name() const = 0;
  // Throws StoreError "<shown name>: <what>: <reason>" unless `result` has
  // `expected` status (it is then cleared); keeps the SQLSTATE either way.
  virtual void check(pg_result* result, int expected, const std::string& what) = 0;
  // Rows a statement wrote, for the connection's snapshot.
  virtual void count_changes(int64_t rows) = 0;

 protected:
  PgStatementOwner() = default;
  ~PgStatementOwner() = default;
  PgStatementOwner(const PgStatementOwner&) = default;
  PgStatementOwner& operator=(const PgStatementOwner&) = default;
};

// The first step sends the statement and its values (one round trip) and
// holds the whole result; later steps move through the held rows. The
// store's moves read one row a run, so no row is fetched that is not read.
// Integers go as decimal text, which the server reads as the type it infers
// for the place (INTEGER or BIGINT alike); texts as text; blobs as binary
// bytea. Columns come back in binary: integers decoded by their type,
// bytea as its bytes.
class LABHOST_STORE_API PgStatement final : public Statement {
 public:
  // Prepares `sql` (with ?N placeholders) as `name`; throws StoreError.
  PgStatement(PgStatementOwner& connection, std::string name, std::string_view sql);
  ~PgStatement() override;

  void bind_integer(int index, int64_t value) override;
  void bind_text(int index, std::string_view text) override;
  void bind_text_kept(int index, std::string_view text) override;
  void bind_blob(int index, const void* data, int size) override;
  bool step() override;
  void reset() override;
  int64_t integer(int column) const override;
  std::string_view text(int column) const override;
  std::string_view blob(int column) const override;
  bool is_null(int column) const override;
  int64_t changed_rows() const override;

 private:
  struct Parameter {
    std::string bytes;
    bool bound = false;
    bool binary = false;
  };
  PgStatementOwner& connection_;
  std::string name_;
  std::string sql_;  // as written, for error messages
  std::vector<Parameter> parameters_;
  pg_result* result_ = nullptr;
  int row_ = -1;  // the row step() is on; -1 before the first
  int64_t changed_rows_ = 0;

  Parameter& parameter(int index);
  void run();
  void clear_result();
};

}  // namespace host::store

#endif
