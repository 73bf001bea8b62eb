// Keys are read and written in batches: one statement of kBatch rows per
// round trip, its unused rows left NULL (no unique_id is NULL), so a refresh
// of many patients costs a few hundred round trips, not one per patient.
#include "host/store/postgresql/pg_name_order.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "host/store/collation/name_collation.h"
#include "host/store/store_error.h"

namespace host::store::postgresql {
namespace {

// Keeps the patients' stored name order keys in step with the collation. name_order_state()
// compares the recorded stamp with the locale and looks for missing keys; refresh_name_order()
// computes keys, writes them in batches and records the new stamp, all in one write transaction,
// so stamp and keys cannot disagree after a failure. require_current_name_order() joins the two at
// open: it refreshes when the user may write, and otherwise refuses only outdated keys. A batch of
// 200 rows takes 400 parameters.
constexpr std::size_t kBatch = 200;

constexpr const char* kReadSetting = "SELECT value FROM setting WHERE key = ?1";
constexpr const char* kWriteSetting =
    "INSERT INTO setting (key, value) VALUES (?1, ?2)"
    " ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kAnyPatient = "SELECT 1 FROM patient LIMIT 1";
constexpr const char* kAnyMissing = "SELECT 1 FROM patient WHERE name_order IS NULL LIMIT 1";
constexpr const char* kMayWritePatient = "SELECT has_table_privilege('patient', 'UPDATE')";
// FOR UPDATE locks the rows until the commit, so no name can change between reading it and storing
// its key.
constexpr const char* kMissingNames =
    "SELECT unique_id, last_name, first_name, middle_initial FROM patient"
    " WHERE name_order IS NULL FOR UPDATE";
constexpr const char* kAllNames =
    "SELECT unique_id, last_name, first_name, middle_initial FROM patient FOR UPDATE";

// UPDATE ... FROM (VALUES (?1::bigint, ?2::bytea), ...) of kBatch rows.
const std::string& batch_update() {
  // Built once, so each batch passes the same text and finds the same prepared statement. Row 0
  // takes ?1 and ?2, row 199 takes ?399 and ?400.
  static const std::string text = [] {
    std::string sql = "UPDATE patient AS p SET name_order = v.name_order FROM (VALUES ";
    for (std::size_t row = 0; row < kBatch; ++row) {
      if (row > 0) sql += ", ";
      sql += "(?" + std::to_string(2 * row + 1) + "::bigint, ?" + std::to_string(2 * row + 2) +
             "::bytea)";
    }
    return sql + ") AS v (unique_id, name_order) WHERE p.unique_id = v.unique_id";
  }();
  return text;
}

bool any_row(Connection& connection, const char* sql) {
  Query query(connection.statement(sql));
  return query.step();
}

// A key that is not there reads as "", the same as an empty value.
std::string setting(Connection& connection, const char* key) {
  Query query(connection.statement(kReadSetting));
  query.bind(1, std::string_view(key));
  return query.step() ? query.text(0) : "";
}

struct Keyed {
  int64_t unique_id;
  std::string key;
};

// Gathers all keys in memory first, so the reading query is finished before write_keys() updates
// the same table.
std::vector<Keyed> keys_of(Connection& connection, const char* sql,
                           const NameCollation& collation) {
  std::vector<Keyed> keyed;
  Query query(connection.statement(sql));
  while (query.step()) {
    keyed.push_back(
        {query.integer(0), collation.order_key(query.text(1), query.text(2), query.text(3))});
  }
  return keyed;
}

void write_keys(Connection& connection, const std::vector<Keyed>& keyed,
                host::progress::WorkProgress& progress) {
  progress.begin("upgrading", static_cast<int64_t>(keyed.size()));
  // 450 keys take three rounds, starting at 0, 200 and 400; the last binds 50 rows.
  for (std::size_t start = 0; start < keyed.size(); start += kBatch) {
    Query update(connection.statement(batch_update().c_str()));
    for (std::size_t row = start; row < keyed.size() && row < start + kBatch; ++row) {
      // Places restart with each batch: row 201 of the second batch has place 2 and binds
      // parameters 3 and 4.
      const int place = static_cast<int>(2 * (row - start));
      update.bind(place + 1, keyed[row].unique_id)
          .bind_blob(place + 2, keyed[row].key.data(), static_cast<int>(keyed[row].key.size()));
    }
    update.run();
    // The end is capped at the total: after the third round of 450 keys it tells 450, not 600.
    progress.advance(static_cast<int64_t>(std::min(keyed.size(), start + kBatch)));
  }
}

}  // namespace

NameOrderState name_order_state(Connection& connection, const std::string& locale) {
  const std::string stamp = setting(connection, kCollationKeysSetting);
  if (name_order_stamp_current(stamp, locale)) {
    return any_row(connection, kAnyMissing) ? NameOrderState::kOutdated : NameOrderState::kCurrent;
  }
  // Without patients there are no keys to be stale: a new store stays as made.
  if (!any_row(connection, kAnyPatient)) return NameOrderState::kCurrent;
  // Reached only when the stamp does not match the locale, so an ordinary open never builds the
  // collation here.
  const NameCollation& collation = connection.name_collation();
  if (collation_part(stamp) != collation_part(collation.stamp()) ||
      any_row(connection, kAnyMissing)) {
    return NameOrderState::kOutdated;
  }
  // The collation part agrees and no key is missing: only the rest of the stamp differs, so the
  // keys hold and the stamp alone needs writing.
  return NameOrderState::kRestamp;
}

int64_t refresh_name_order(Connection& connection, host::progress::WorkProgress& progress) {
  int64_t keyed_rows = 0;
  connection.write_transaction([&] {
    // Without patients nothing is written, not even the stamp, and the result is 0.
    if (!any_row(connection, kAnyPatient)) return;
    const NameCollation& collation = connection.name_collation();
    // Read again inside the transaction, since another process may have refreshed the keys after
    // name_order_state() looked.
    const std::string stamp = setting(connection, kCollationKeysSetting);
    const bool stale = collation_part(stamp) != collation_part(collation.stamp());
    // A changed collation invalidates every key; otherwise only the missing ones are made. For a
    // mere restamp this list is empty and just the stamp is written.
    const std::vector<Keyed> keyed =
        keys_of(connection, stale ? kAllNames : kMissingNames, collation);
    write_keys(connection, keyed, progress);
    keyed_rows = static_cast<int64_t>(keyed.size());
    if (stamp != collation.stamp()) {
      Query record(connection.statement(kWriteSetting));
      record.bind(1, std::string_view(kCollationKeysSetting))
          .bind(2, std::string_view(collation.stamp()))
          .run();
    }
  });
  return keyed_rows;
}

void require_current_name_order(Connection& connection, const std::string& locale,
                                const std::string& shown_name,
                                host::progress::WorkProgress& progress) {
  const NameOrderState state = name_order_state(connection, locale);
  if (state == NameOrderState::kCurrent) return;
  bool may_write = false;
  {
    // The inner block ends this query before refresh_name_order() opens its write transaction on
    // the same connection.
    Query query(connection.statement(kMayWritePatient));
    may_write = query.step() && query.integer(0) != 0;
  }
  if (may_write) {
    refresh_name_order(connection, progress);
  } else if (state == NameOrderState::kOutdated) {
    throw StoreError(
        "the patients' name order keys are missing or were made under another "
        "collation; make them with: labstore upgrade " +
        shown_name);
  }
  // A desk leaves a stamp of another ICU build as it is: the keys are right.
}

}  // namespace host::store::postgresql
