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
  // Throws StoreError when it cannot be prepared. `texts_in_utf8`: what
  // stores_texts_in_utf8 answered for `db` (false is always safe).
  Statement(sqlite3* db, std::string_view sql, bool texts_in_utf8 = false);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  sqlite3_stmt* get() const { return statement_; }
  // The database keeps its texts in UTF-8, so a text column's stored bytes
  // are the text as read.
  bool texts_in_utf8() const { return texts_in_utf8_; }

 private:
  sqlite3_stmt* statement_ = nullptr;
  bool texts_in_utf8_ = false;
};

// Whether the database keeps its texts in UTF-8: asked once per connection.
LABHOST_STORE_API bool stores_texts_in_utf8(sqlite3* db);

// Binds parameters from 1 on, steps, reads columns from 0 on; resets the
// statement and clears its bindings when it goes out of scope.
class LABHOST_STORE_API Query {
 public:
  explicit Query(Statement& statement)
      : statement_(statement.get()), texts_in_utf8_(statement.texts_in_utf8()) {}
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
  bool texts_in_utf8_;
  // A text column's bytes and their length.
  std::string_view text_view(int column) const;
};

}  // namespace host::store

#endif
