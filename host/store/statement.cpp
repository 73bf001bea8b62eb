// Prepared statements and their one-use queries.
#include "host/store/statement.h"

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

Statement::Statement(sqlite3* db, std::string_view sql, bool texts_in_utf8)
    : texts_in_utf8_(texts_in_utf8) {
  const int status = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
  if (status != SQLITE_OK) throw sqlite_failure(db, "cannot prepare " + quoted_start(sql));
}

Statement::~Statement() {
  sqlite3_finalize(statement_);
}

Query::~Query() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

Query& Query::bind(int index, int64_t value) {
  sqlite3_bind_int64(statement_, index, value);
  return *this;
}

Query& Query::bind(int index, std::string_view text) {
  // A view without data is still a text: SQLite binds a null pointer as NULL,
  // and a blank key would then match nothing.
  sqlite3_bind_text(statement_, index, text.data() != nullptr ? text.data() : "",
                    static_cast<int>(text.size()), SQLITE_TRANSIENT);
  return *this;
}

Query& Query::bind_kept(int index, std::string_view text) {
  sqlite3_bind_text(statement_, index, text.data() != nullptr ? text.data() : "",
                    static_cast<int>(text.size()), SQLITE_STATIC);
  return *this;
}

Query& Query::bind_blob(int index, const void* data, int size) {
  sqlite3_bind_blob(statement_, index, data, size, SQLITE_TRANSIENT);
  return *this;
}

bool Query::step() {
  sqlite3* db = sqlite3_db_handle(statement_);
  // Nothing more is read from, or written to, a file found damaged.
  if (is_damaged(db)) throw damaged_error(connection_path(db));
  const int status = sqlite3_step(statement_);
  if (status == SQLITE_ROW) return true;
  if (status == SQLITE_DONE) return false;
  throw sqlite_failure(db, "cannot run " + quoted_start(sqlite3_sql(statement_)));
}

void Query::run() {
  while (step()) {
  }
}

int64_t Query::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

std::string_view Query::text_view(int column) const {
  // A text read as a blob is its stored bytes, with no copy made to end
  // them with a NUL; any other encoding is converted as text.
  const void* bytes = texts_in_utf8_ ? sqlite3_column_blob(statement_, column)
                                     : sqlite3_column_text(statement_, column);
  if (bytes == nullptr) return {};
  return {static_cast<const char*>(bytes),
          static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

std::string Query::text(int column) const {
  return std::string(text_view(column));
}

std::string Query::blob(int column) const {
  const void* bytes = sqlite3_column_blob(statement_, column);
  if (bytes == nullptr) return {};
  return std::string(static_cast<const char*>(bytes),
                     static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

void Query::text_into(int column, std::string& into) const {
  into.assign(text_view(column));
}

void Query::blob_into(int column, std::string& into) const {
  const void* bytes = sqlite3_column_blob(statement_, column);
  if (bytes == nullptr) {
    into.clear();
    return;
  }
  into.assign(static_cast<const char*>(bytes),
              static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

bool Query::is_null(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

}  // namespace host::store
