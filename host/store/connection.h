// What the store's code asks of a database backend: one connection that
// prepares each statement once and keeps it, statements that bind every
// value by position and step through rows, a held read, and short writes.
// The cursors, lists, settings and technician file are written against this
// alone; host/store/sqlite implements it, and a second backend can.
#ifndef HOST_STORE_CONNECTION_H
#define HOST_STORE_CONNECTION_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "host/store/host_text.h"
#include "labhost/store_export.h"

namespace host::store {

class NameCollation;  // collation/name_collation.h

// A prepared statement, kept by its connection. Placeholders are numbered
// from 1 (`?1`); columns from 0. Every failure throws StoreError naming the
// database and the statement.
class LABHOST_STORE_API Statement {
 public:
  virtual ~Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  virtual void bind_integer(int index, int64_t value) = 0;
  virtual void bind_text(int index, std::string_view text) = 0;
  // Without a copy: `text` must stay as it is until the statement is reset.
  virtual void bind_text_kept(int index, std::string_view text) = 0;
  virtual void bind_blob(int index, const void* data, int size) = 0;

  // true: a row is there to read; false: done.
  virtual bool step() = 0;
  // Ready for its next use, every binding cleared.
  virtual void reset() = 0;

  virtual int64_t integer(int column) const = 0;
  // The column's bytes, valid until the next step or reset; empty for NULL.
  virtual std::string_view text(int column) const = 0;
  virtual std::string_view blob(int column) const = 0;
  virtual bool is_null(int column) const = 0;
  // Rows the last run of this statement inserted, updated or deleted.
  virtual int64_t changed_rows() const = 0;

 protected:
  Statement() = default;
};

// One use of a statement: binds, steps, reads; resets the statement when it
// goes out of scope.
class Query {
 public:
  explicit Query(Statement& statement) : statement_(statement) {}
  ~Query() { statement_.reset(); }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  Query& bind(int index, int64_t value) {
    statement_.bind_integer(index, value);
    return *this;
  }
  Query& bind(int index, std::string_view text) {
    statement_.bind_text(index, text);
    return *this;
  }
  // Bound without a copy: `text` must stay as it is until this query ends.
  Query& bind_kept(int index, std::string_view text) {
    statement_.bind_text_kept(index, text);
    return *this;
  }
  Query& bind_blob(int index, const void* data, int size) {
    statement_.bind_blob(index, data, size);
    return *this;
  }

  bool step() { return statement_.step(); }
  // Steps until done (statements that return no row).
  void run() {
    while (step()) {
    }
  }

  int64_t integer(int column) const { return statement_.integer(column); }
  std::string text(int column) const { return std::string(statement_.text(column)); }
  std::string blob(int column) const { return std::string(statement_.blob(column)); }  // NULs too
  bool is_null(int column) const { return statement_.is_null(column); }
  // As text() and blob(), into `into`, reusing its room: a record read
  // again and again allocates nothing once its strings are long enough.
  void text_into(int column, std::string& into) const { into.assign(statement_.text(column)); }
  void blob_into(int column, std::string& into) const { into.assign(statement_.blob(column)); }
  int64_t changed_rows() const { return statement_.changed_rows(); }

 private:
  Statement& statement_;
};

// Names the snapshot a connection's reads see: two equal ones, the same
// snapshot with nothing written on that connection between them, so a row
// read at the first is still what a read at the second would find. Only a
// held read has one; outside it each statement reads its own, and an empty
// one equals nothing.
struct Snapshot {
  uint64_t connection = 0;   // its serial
  uint64_t transaction = 0;  // which held read transaction, from 1; 0 none
  int64_t changes = 0;       // rows this connection had written
  bool same_as(const Snapshot& other) const {
    return transaction != 0 && connection == other.connection && transaction == other.transaction &&
           changes == other.changes;
  }
};

class LABHOST_STORE_API Connection {
 public:
  virtual ~Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // The statement for `sql`, prepared on its first use and kept; a paused
  // read begins again first.
  virtual Statement& statement(const char* sql) = 0;

  // While at least one reader holds it, the connection stays in one read
  // transaction: every move of a lookup reads the same snapshot (until a
  // settings write pauses it). The last release ends it.
  virtual void hold_read() = 0;
  virtual void release_read() = 0;
  // Ends the held read transaction for now, if one is open; the readers'
  // next statement begins another, on the newest snapshot. A snapshot is
  // never held while this process waits for a write.
  virtual void pause_read() = 0;
  virtual Snapshot snapshot() const = 0;
  // How many rows a move through a list reads in one statement while a read
  // is held, the rest kept for the next moves: 1 where a statement costs no
  // round trip (a file in this process), more where each costs one (a server).
  virtual int rows_read_ahead() const { return 1; }
  // Whether the store checks passwords itself, in functions of its own that
  // keep the hashes from the connection's role (a server), rather than
  // leaving the check to this process (a file, which whoever opens it
  // reads whole): records/technician_login.h.
  virtual bool checks_logins_on_server() const { return false; }

  // Runs `write`, a settings write, in one short transaction: the write
  // lock is taken at once or within kSettingsBusyTimeoutMilliseconds, and
  // the write is stored whole or not at all. The process's held reads are
  // paused first. Throws StoreError; a lock that stayed held says so, with
  // how long it was waited for.
  virtual void write_at_once(const std::function<void()>& write) = 0;
  // Runs `write` in one write transaction that waits for the lock as long
  // as any ordinary write: whole or not at all.
  virtual void write_transaction(const std::function<void()>& write) = 0;

  // The configured database text it was opened by (a file's path).
  virtual const std::string& name() const = 0;
  // The conversions to and from the host set the database names.
  virtual const std::shared_ptr<const HostText>& host_text_pointer() const = 0;
  const HostText& host_text() const { return *host_text_pointer(); }
  // The collation host.collation names; opened (and ICU loaded) on first
  // use. Throws StoreError as NameCollation.
  virtual const NameCollation& name_collation() const = 0;

  // Tells this connection from any other opened before or after it.
  uint64_t serial() const { return serial_; }

 protected:
  Connection();

 private:
  uint64_t serial_;
};

// A key in host bytes as the stored UTF-8 `database` compares it with.
std::string key_to_utf8(const Connection& database, std::string_view host_bytes);

// A settings write waits at most this long: the desk freezes no longer while
// another process writes, and says the choice was not remembered.
inline constexpr int kSettingsBusyTimeoutMilliseconds = 250;
// Any other write waits this long for another process's write to finish.
inline constexpr int kBusyTimeoutMilliseconds = 5000;

}  // namespace host::store

#endif
