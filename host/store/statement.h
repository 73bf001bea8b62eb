// A prepared SQLite statement, prepared once per connection and reused with
// bound parameters; a Query is one use of it, reset when it ends.
#ifndef HOST_STORE_STATEMENT_H
#define HOST_STORE_STATEMENT_H

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "host/store/export.h"

namespace host::store {

class LABHOST_STORE_API Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);  // throws StoreError when it cannot be prepared
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  sqlite3_stmt* get() const { return statement_; }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

// Binds parameters from 1 on, steps, reads columns from 0 on; resets the
// statement and clears its bindings when it goes out of scope.
class LABHOST_STORE_API Query {
 public:
  explicit Query(Statement& statement) : statement_(statement.get()) {}
  ~Query();
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  Query& bind(int index, int64_t value);
  Query& bind(int index, std::string_view text);
  // Bound without a copy: `text` must stay as it is until this query ends.
  Query& bind_kept(int index, std::string_view text);
  Query& bind_blob(int index, const void* data, int size);

  // true: a row is there to read; false: done. Throws StoreError on failure.
  bool step();
  // Steps until done (statements that return no row).
  void run();

  int64_t integer(int column) const;
  std::string text(int column) const;
  std::string blob(int column) const;  // its bytes, NUL bytes too
  bool is_null(int column) const;
  // As text() and blob(), into `into`, reusing its room: a record read
  // again and again allocates nothing once its strings are long enough.
  void text_into(int column, std::string& into) const;
  void blob_into(int column, std::string& into) const;

 private:
  sqlite3_stmt* statement_;
};

}  // namespace host::store

#endif
