// A plain libpq session for labstore's work on a store database: statements
// run as they are, rows read back as text, COPY data sent in. Unlike
// PgConnection it asks nothing of the database at connect, so it can make a
// store where there is none.
#ifndef HOST_STORE_POSTGRESQL_PG_SESSION_H
#define HOST_STORE_POSTGRESQL_PG_SESSION_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct pg_conn;
struct pg_result;

namespace host::store::postgresql {

using TextRow = std::vector<std::optional<std::string>>;  // none for NULL

class PgSession {
 public:
  // Throws StoreError "<URI without password>: cannot connect: <reason>".
  explicit PgSession(const std::string& uri);
  ~PgSession();
  PgSession(const PgSession&) = delete;
  PgSession& operator=(const PgSession&) = delete;

  // Runs one or more statements. Every failure throws StoreError
  // "<shown name>: <reason>" and keeps the SQLSTATE.
  void exec(const std::string& sql);
  // The rows of one statement, `parameters` as $1, $2, ... (texts).
  std::vector<TextRow> rows(const std::string& sql,
                            const std::vector<std::string>& parameters = {});
  // COPY `target` ("table (columns)") FROM STDIN in text format, `data` as
  // its lines; `options` the WITH list, or "".
  void copy_in(std::string_view target, std::string_view options, std::string_view data);

  // Rolls an open transaction back; never throws.
  void roll_back_if_open() noexcept;

  // "" when the database is UTF8, as a store needs, else why not
  // (pg_encoding.h); asks the server nothing.
  std::string encoding_refusal() const;

  const std::string& shown_name() const { return shown_name_; }
  const std::string& last_sqlstate() const { return last_sqlstate_; }

 private:
  pg_conn* connection_ = nullptr;
  std::string uri_;  // what the server's reasons are cleaned of
  std::string shown_name_;
  std::string last_sqlstate_;

  void check(pg_result* result, int expected);
};

// SQLSTATEs labstore tells apart.
inline constexpr std::string_view kDuplicateTable = "42P07";

}  // namespace host::store::postgresql

#endif
