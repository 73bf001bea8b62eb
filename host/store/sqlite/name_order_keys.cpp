// The SQL function name_order_key, which makes the stored name order keys
// in one UPDATE, and the checks whether a file's keys are current.
#include "host/store/sqlite/name_order_keys.h"

#include "host/store/collation/icu_loader.h"
#include "host/store/sqlite/sqlite_settings.h"
#include "host/store/store_error.h"

namespace host::store {
namespace {

using host::progress::WorkProgress;

std::string_view text_argument(sqlite3_value* value) {
  const auto* text = sqlite3_value_text(value);
  if (text == nullptr) return {};
  return {reinterpret_cast<const char*>(text),
          static_cast<std::size_t>(sqlite3_value_bytes(value))};
}

// What name_order_key works with while bound: the collation, and whom to
// tell of each key made.
struct KeyMaker {
  const NameCollation& collation;
  WorkProgress& progress;
  int64_t made = 0;
};

void name_order_key(sqlite3_context* context, int, sqlite3_value** arguments) {
  auto* maker = static_cast<KeyMaker*>(sqlite3_user_data(context));
  const std::string key = maker->collation.order_key(
      text_argument(arguments[0]), text_argument(arguments[1]), text_argument(arguments[2]));
  sqlite3_result_blob(context, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  maker->progress.advance(++maker->made);
}

void run(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw StoreError(std::string("cannot make the name order keys: ") + sqlite3_errmsg(db));
  }
}

// Runs `sql` with name_order_key bound to `collation` for its length only,
// telling `progress` of the number of keys made so far.
void run_with_keys(sqlite3* db, const NameCollation& collation, const char* sql,
                   WorkProgress& progress = host::progress::no_progress()) {
  KeyMaker maker{collation, progress};
  sqlite3_create_function(db, "name_order_key", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, &maker,
                          name_order_key, nullptr, nullptr);
  try {
    run(db, sql);
  } catch (...) {
    sqlite3_create_function(db, "name_order_key", 3, SQLITE_UTF8, nullptr, nullptr, nullptr,
                            nullptr);
    throw;
  }
  sqlite3_create_function(db, "name_order_key", 3, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr);
}

// Whether `sql` finds a row; NULL keys sort first in the index, so finding
// a missing one takes one step.
bool any_row(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
    throw StoreError(std::string("cannot read the name order keys: ") + sqlite3_errmsg(db));
  }
  const bool missing = sqlite3_step(raw) == SQLITE_ROW;
  sqlite3_finalize(raw);
  return missing;
}

void record_stamp(sqlite3* db, const NameCollation& collation) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO setting (key, value) VALUES (?1, ?2)", -1,
                         &raw, nullptr) != SQLITE_OK) {
    throw StoreError(std::string("cannot record the name order keys: ") + sqlite3_errmsg(db));
  }
  sqlite3_bind_text(raw, 1, kCollationKeysSetting, -1, SQLITE_STATIC);
  sqlite3_bind_text(raw, 2, collation.stamp().c_str(), -1, SQLITE_TRANSIENT);
  const int status = sqlite3_step(raw);
  sqlite3_finalize(raw);
  if (status != SQLITE_DONE) {
    throw StoreError(std::string("cannot record the name order keys: ") + sqlite3_errmsg(db));
  }
}

constexpr const char* kFillAll =
    "UPDATE patient SET name_order = name_order_key(last_name, first_name, middle_initial)";
constexpr const char* kFillMissing =
    "UPDATE patient SET name_order = name_order_key(last_name, first_name, middle_initial)"
    " WHERE name_order IS NULL";

constexpr const char* kAnyPatient = "SELECT 1 FROM patient LIMIT 1";
constexpr const char* kAnyMissing = "SELECT 1 FROM patient WHERE name_order IS NULL LIMIT 1";

}  // namespace

std::string collation_setting(sqlite3* db) {
  return sqlite_setting(db, kCollationSetting, "");
}

bool name_order_needs_refresh(sqlite3* db, const std::string& locale) {
  if (name_order_stamp_current(sqlite_setting(db, kCollationKeysSetting, ""), locale)) {
    return any_row(db, kAnyMissing);
  }
  // Without patients there are no keys to be stale: a new file stays as made.
  return any_row(db, kAnyPatient);
}

std::shared_ptr<const NameCollation> open_name_collation(sqlite3* db) {
  return std::make_shared<const NameCollation>(collation_setting(db));
}

void rebuild_name_order(sqlite3* db, const NameCollation& collation, WorkProgress& progress) {
  run_with_keys(db, collation, kFillAll, progress);
  record_stamp(db, collation);
}

void refresh_name_order(sqlite3* db, const NameCollation& collation) {
  // Without patients there are no keys to be stale: a new file stays as made.
  if (!any_row(db, kAnyPatient)) return;
  const std::string stamp = sqlite_setting(db, kCollationKeysSetting, "");
  const bool stale = collation_part(stamp) != collation_part(collation.stamp());
  // Keys of the same collation and version are the same bytes under any
  // ICU build: one that only names another build is stamped anew.
  const bool restamp = stamp != collation.stamp();
  const bool missing = any_row(db, kAnyMissing);
  if (!stale && !restamp && !missing) return;
  run(db, "BEGIN IMMEDIATE");
  try {
    if (stale) {
      rebuild_name_order(db, collation);
    } else {
      if (missing) run_with_keys(db, collation, kFillMissing);
      if (restamp) record_stamp(db, collation);
    }
    run(db, "COMMIT");
  } catch (...) {
    if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

}  // namespace host::store
