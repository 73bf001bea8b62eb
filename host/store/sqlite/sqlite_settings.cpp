// Settings a SQLite connection reads as it opens, before its statements.
#include "host/store/sqlite/sqlite_settings.h"

#include "host/store/host_charset_setting.h"
#include "host/store/store_error.h"
#include "host/text/host_charset.h"

namespace host::store {

std::string sqlite_setting(sqlite3* db, const char* name, const std::string& otherwise) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT value FROM setting WHERE key = ?1", -1, &raw, nullptr) !=
      SQLITE_OK) {
    // A failed prepare leaves `raw` null, so there is nothing to finalize before throwing.
    throw StoreError("cannot read " + std::string(name) + ": " + sqlite3_errmsg(db));
  }
  // SQLITE_STATIC makes no copy: `name` must stay valid until the finalize below.
  sqlite3_bind_text(raw, 1, name, -1, SQLITE_STATIC);
  std::string value = otherwise;
  if (sqlite3_step(raw) == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(raw, 0);
    // A row holding NULL gives an empty text, not `otherwise`. The bytes are copied here because
    // finalizing frees them.
    value = text != nullptr ? reinterpret_cast<const char*>(text) : "";
  }
  sqlite3_finalize(raw);
  return value;
}

std::shared_ptr<const HostText> open_host_text(sqlite3* db) {
  // The default set passes through the same check as a stored one.
  return checked_host_text(
      sqlite_setting(db, kHostCharsetSetting, host::text::kDefaultHostCharset));
}

}  // namespace host::store
