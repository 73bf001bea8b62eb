// ID formats and settings over the id_format and setting tables.
#include "host/store/records/setting_queries.h"

#include "host/store/connection.h"

namespace host::store {
namespace {

constexpr const char* kIdFormat = "SELECT width, justification FROM id_format WHERE kind = ?1";
constexpr const char* kReadSetting = "SELECT value FROM setting WHERE key = ?1";
constexpr const char* kWriteSetting =
    "INSERT INTO setting (key, value) VALUES (?1, ?2)"
    " ON CONFLICT (key) DO UPDATE SET value = excluded.value";

}  // namespace

IdFormat id_format(Connection& database, std::string_view kind) {
  Query query(database.statement(kIdFormat));
  query.bind(1, kind);
  IdFormat format;
  if (query.step()) {
    format.width = static_cast<int32_t>(query.integer(0));
    format.justification = static_cast<int32_t>(query.integer(1));
  }
  return format;
}

std::optional<std::string> read_setting(Connection& database, std::string_view key) {
  Query query(database.statement(kReadSetting));
  query.bind(1, key);
  if (!query.step()) return std::nullopt;
  return query.text(0);
}

void write_setting_in_transaction(Connection& database, std::string_view key,
                                  std::string_view value) {
  Query query(database.statement(kWriteSetting));
  query.bind(1, key).bind(2, value);
  query.run();
}

void write_setting(Connection& database, std::string_view key, std::string_view value) {
  database.write_at_once([&] { write_setting_in_transaction(database, key, value); });
}

}  // namespace host::store
