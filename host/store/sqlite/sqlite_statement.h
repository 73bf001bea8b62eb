// A prepared SQLite statement, prepared once per connection and reused with
// bound parameters.
#ifndef HOST_STORE_SQLITE_SQLITE_STATEMENT_H
#define HOST_STORE_SQLITE_SQLITE_STATEMENT_H

#include <sqlite3.h>

#include <cstdint>
#include <string_view>

#include "host/store/connection.h"
#include "labhost/store_export.h"

namespace host::store {

class LABHOST_STORE_API SqliteStatement final : public Statement {
 public:
  // Throws StoreError when it cannot be prepared. `texts_in_utf8`: what
  // stores_texts_in_utf8 answered for `db` (false is always safe).
  SqliteStatement(sqlite3* db, std::string_view sql, bool texts_in_utf8 = false);
  ~SqliteStatement() override;

  sqlite3_stmt* get() const { return statement_; }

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
  sqlite3_stmt* statement_ = nullptr;
  // The database keeps its texts in UTF-8, so a text column's stored bytes
  // are the text as read.
  bool texts_in_utf8_ = false;
};

// Whether the database keeps its texts in UTF-8: asked once per connection.
LABHOST_STORE_API bool stores_texts_in_utf8(sqlite3* db);

}  // namespace host::store

#endif
