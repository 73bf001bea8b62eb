// Prepared SQLite statements.
#include "host/store/sqlite/sqlite_statement.h"

#include "host/store/sqlite/sqlite_failure.h"
#include "host/store/store_error.h"
#include "host/store/store_health.h"

namespace host::store {
namespace {

// The statement's opening words, enough to tell which one failed.
std::string quoted_start(std::string_view sql) {
  constexpr std::size_t kShown = 48;
  if (sql.size() <= kShown) return "\"" + std::string(sql) + "\"";
  return "\"" + std::string(sql.substr(0, kShown)) + "...\"";
}

std::string_view bytes_of(const void* bytes, int size) {
  if (bytes == nullptr) return {};
  return {static_cast<const char*>(bytes), static_cast<std::size_t>(size)};
}

}  // namespace

bool stores_texts_in_utf8(sqlite3* db) {
  sqlite3_stmt* encoding = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA encoding", -1, &encoding, nullptr) != SQLITE_OK) return false;
  const unsigned char* name =
      sqlite3_step(encoding) == SQLITE_ROW ? sqlite3_column_text(encoding, 0) : nullptr;
  const bool utf8 =
      name != nullptr && std::string_view(reinterpret_cast<const char*>(name)) == "UTF-8";
  sqlite3_finalize(encoding);
  return utf8;
}

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql, bool texts_in_utf8)
    : texts_in_utf8_(texts_in_utf8) {
  const int status = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
  if (status != SQLITE_OK) throw sqlite_failure(db, "cannot prepare " + quoted_start(sql));
}

SqliteStatement::~SqliteStatement() {
  sqlite3_finalize(statement_);
}

void SqliteStatement::reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

void SqliteStatement::bind_integer(int index, int64_t value) {
  sqlite3_bind_int64(statement_, index, value);
}

void SqliteStatement::bind_text(int index, std::string_view text) {
  // A view without data is still a text: SQLite binds a null pointer as NULL,
  // and a blank key would then match nothing.
  sqlite3_bind_text(statement_, index, text.data() != nullptr ? text.data() : "",
                    static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void SqliteStatement::bind_text_kept(int index, std::string_view text) {
  sqlite3_bind_text(statement_, index, text.data() != nullptr ? text.data() : "",
                    static_cast<int>(text.size()), SQLITE_STATIC);
}

void SqliteStatement::bind_blob(int index, const void* data, int size) {
  sqlite3_bind_blob(statement_, index, data, size, SQLITE_TRANSIENT);
}

bool SqliteStatement::step() {
  sqlite3* db = sqlite3_db_handle(statement_);
  // Nothing more is read from, or written to, a file found damaged.
  if (is_damaged(db)) throw damaged_error(connection_path(db));
  const int status = sqlite3_step(statement_);
  if (status == SQLITE_ROW) return true;
  if (status == SQLITE_DONE) return false;
  throw sqlite_failure(db, "cannot run " + quoted_start(sqlite3_sql(statement_)));
}

int64_t SqliteStatement::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

std::string_view SqliteStatement::text(int column) const {
  // A text read as a blob is its stored bytes, with no copy made to end
  // them with a NUL; any other encoding is converted as text.
  const void* bytes = texts_in_utf8_ ? sqlite3_column_blob(statement_, column)
                                     : sqlite3_column_text(statement_, column);
  return bytes_of(bytes, sqlite3_column_bytes(statement_, column));
}

std::string_view SqliteStatement::blob(int column) const {
  const void* bytes = sqlite3_column_blob(statement_, column);
  return bytes_of(bytes, sqlite3_column_bytes(statement_, column));
}

bool SqliteStatement::is_null(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

int64_t SqliteStatement::changed_rows() const {
  return sqlite3_changes64(sqlite3_db_handle(statement_));
}

}  // namespace host::store
