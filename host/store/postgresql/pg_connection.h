// A connection to a host database on a PostgreSQL server, the second
// backend of Connection: refused unless the database holds our schema's
// version, then kept with its prepared statements.
#ifndef HOST_STORE_POSTGRESQL_PG_CONNECTION_H
#define HOST_STORE_POSTGRESQL_PG_CONNECTION_H

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "host/progress/work_progress.h"
#include "host/store/collation/name_collation.h"
#include "host/store/connection.h"
#include "host/store/host_text.h"
#include "host/store/postgresql/pg_statement.h"
#include "labhost/store_export.h"

struct pg_conn;
struct pg_result;

namespace host::store {

class LABHOST_STORE_API PgConnection final : public Connection, private PgStatementOwner {
 public:
  // Connects to `uri` (pg_connect.h: its own settings win over the timeouts) and
  // checks the database's encoding (UTF8) and the schema version. Throws StoreError naming the URI
  // without its password, with libpq's or the server's reason. Name order keys an owner's open
  // makes are told to `progress` (labstore upgrade).
  explicit PgConnection(const std::string& uri,
                        host::progress::WorkProgress& progress = host::progress::no_progress());
  ~PgConnection() override;

  // A held read is one REPEATABLE READ READ ONLY transaction: every read of
  // it sees the snapshot of its first statement.
  void hold_read() override;
  void release_read() override;
  void pause_read() override;
  Snapshot snapshot() const override;
  // A page of a pick list and a little more: a PgDn costs one or two round
  // trips instead of one a line.
  int rows_read_ahead() const override { return 32; }
  // login_begin() and login_check() (postgresql/login_functions.h).
  bool checks_logins_on_server() const override { return true; }

  // BEGIN, lock_timeout at kSettingsBusyTimeoutMilliseconds, the write,
  // COMMIT; a lock not had in time throws the locked error.
  void write_at_once(const std::function<void()>& write) override;
  // BEGIN, lock_timeout at kBusyTimeoutMilliseconds, the write, COMMIT.
  void write_transaction(const std::function<void()>& write) override;

  PgStatement& statement(const char* sql) override;

  const std::string& name() const override { return uri_; }
  const std::shared_ptr<const HostText>& host_text_pointer() const override { return host_text_; }
  const NameCollation& name_collation() const override;

  // What its statements ask of it (PgStatementOwner).
  pg_conn* handle() const override { return connection_; }
  const std::string& shown_name() const override { return shown_name_; }
  void check(pg_result* result, int expected, const std::string& what) override;
  void count_changes(int64_t rows) override { changes_ += rows; }

 private:
  pg_conn* connection_ = nullptr;
  std::string uri_;
  std::string shown_name_;  // the URI without its password
  int readers_ = 0;
  uint64_t read_transactions_ = 0;  // held read transactions begun
  int64_t changes_ = 0;             // rows its statements wrote
  std::string last_sqlstate_;       // of the last failure
  uint64_t prepared_ = 0;           // statement names given
  std::map<std::string, std::unique_ptr<PgStatement>, std::less<>> statements_;
  std::shared_ptr<const HostText> host_text_;
  std::string collation_locale_;  // host.collation, read at open
  mutable std::shared_ptr<const NameCollation> collation_;

  void check_schema();
  std::string setting(const char* key, const std::string& otherwise);
  void command(const char* sql);  // throws StoreError
  bool in_transaction() const;
  void begin_read();
  void roll_back_if_open();
  void write_in_transaction(int lock_timeout_milliseconds, const std::function<void()>& write);
};

}  // namespace host::store

#endif
