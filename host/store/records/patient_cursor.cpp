// The patient moves' statements. Name order is the index patient_name_order
// over the stored collation keys and the PID, so a row-value comparison with
// the current record's key finds a neighbour in O(log n).
#include "host/store/records/patient_cursor.h"

#include <utility>
#include <vector>

#include "host/store/collation/name_collation.h"
#include "host/store/connection.h"
#include "host/store/records/read_ahead.h"
#include "hostapi/sample_store.h"

namespace host::store {
namespace {

// Every statement reads these columns, in this order.
enum PatientColumn {
  // The values are offsets that read_patient adds to its first column, 0 for unique_id up to 9 for
  // name_order. A column added or moved here must move in every SELECT below too, or fields are
  // filled from the wrong columns.
  kUnique,
  kPid,
  kLastName,
  kFirstName,
  kMiddleInitial,
  kBirthDate,
  kBirthDateKind,
  kListCode,
  kListText,
  kNameOrder
};

constexpr const char* kByUnique =
    "SELECT unique_id, pid, last_name, first_name, middle_initial, birth_date, birth_date_kind,"
    " list_code, list_text, name_order FROM patient WHERE unique_id = ?1";
constexpr const char* kByPid =
    "SELECT unique_id, pid, last_name, first_name, middle_initial, birth_date, birth_date_kind,"
    " list_code, list_text, name_order FROM patient WHERE pid = ?1";

constexpr const char* kFirstByPid =
    "SELECT unique_id, pid, last_name, first_name, middle_initial, birth_date, birth_date_kind,"
    " list_code, list_text, name_order FROM patient ORDER BY pid LIMIT 1";
constexpr const char* kLastByPid =
    "SELECT unique_id, pid, last_name, first_name, middle_initial, birth_date, birth_date_kind,"
    " list_code, list_text, name_order FROM patient ORDER BY pid DESC LIMIT 1";
// The comparison is strict, so the current patient is never its own neighbour, and it works from
// the PID alone whether or not that row still exists.
constexpr const char* kNextByPid =
    "SELECT unique_id, pid, last_name, first_name, middle_initial, birth_date, birth_date_kind,"
    " list_code, list_text, name_order FROM patient WHERE pid > ?1 ORDER BY pid LIMIT 1";
constexpr const char* kPrevByPid =
    "SELECT unique_id, pid, last_name, first_name, middle_initial, birth_date, birth_date_kind,"
    " list_code, list_text, name_order FROM patient WHERE pid < ?1 ORDER BY pid DESC LIMIT 1";
// As the neighbour moves, up to the last parameter's number of rows at once,
// for reading ahead.
constexpr const char* kNextRowsByPid =
    "SELECT unique_id, pid, last_name, first_name, middle_initial, birth_date, birth_date_kind,"
    " list_code, list_text, name_order FROM patient WHERE pid > ?1 ORDER BY pid LIMIT ?2";
// Descending order makes LIMIT keep the rows nearest the current one, nearest first, which is the
// order ReadAhead hands them out in.
constexpr const char* kPrevRowsByPid =
    "SELECT unique_id, pid, last_name, first_name, middle_initial, birth_date, birth_date_kind,"
    " list_code, list_text, name_order FROM patient WHERE pid < ?1 ORDER BY pid DESC LIMIT ?2";
// The PID is part of the comparison so that patients with equal names are not skipped: after (K,
// 3) comes (K, 5), which name_order > K alone would pass over.
constexpr const char* kNextRowsByName =
    "SELECT unique_id, pid, last_name, first_name, middle_initial, birth_date, birth_date_kind,"
    " list_code, list_text, name_order FROM patient"
    " WHERE (name_order, pid) > (?1, ?2)"
    " ORDER BY name_order, pid LIMIT ?3";
constexpr const char* kPrevRowsByName =
    "SELECT unique_id, pid, last_name, first_name, middle_initial, birth_date, birth_date_kind,"
    " list_code, list_text, name_order FROM patient"
    " WHERE (name_order, pid) < (?1, ?2)"
    " ORDER BY name_order DESC, pid DESC LIMIT ?3";
// The first patient at or after the key, else the last one: the PID of
// either by an index probe, then its row by the unique PID. No sort, and no
// reliance on the order of a compound's parts, which not every backend keeps.
constexpr const char* kSeekByPid =
    "SELECT unique_id, pid, last_name, first_name, middle_initial, birth_date, birth_date_kind,"
    " list_code, list_text, name_order FROM patient WHERE pid = COALESCE("
    "(SELECT pid FROM patient WHERE pid >= ?1 ORDER BY pid LIMIT 1),"
    " (SELECT pid FROM patient ORDER BY pid DESC LIMIT 1))";

// The PID settles the order of equal names; the neighbour statements compare the same pair, so a
// walk from here meets each patient once.
constexpr const char* kFirstByName =
    "SELECT unique_id, pid, last_name, first_name, middle_initial, birth_date, birth_date_kind,"
    " list_code, list_text, name_order FROM patient"
    " ORDER BY name_order, pid LIMIT 1";
constexpr const char* kLastByName =
    "SELECT unique_id, pid, last_name, first_name, middle_initial, birth_date, birth_date_kind,"
    " list_code, list_text, name_order FROM patient"
    " ORDER BY name_order DESC, pid DESC LIMIT 1";
constexpr const char* kNextByName =
    "SELECT unique_id, pid, last_name, first_name, middle_initial, birth_date, birth_date_kind,"
    " list_code, list_text, name_order FROM patient"
    " WHERE (name_order, pid) > (?1, ?2)"
    " ORDER BY name_order, pid LIMIT 1";
// Both columns descend together: reversing only the name would walk patients of one name in the
// wrong direction.
constexpr const char* kPrevByName =
    "SELECT unique_id, pid, last_name, first_name, middle_initial, birth_date, birth_date_kind,"
    " list_code, list_text, name_order FROM patient"
    " WHERE (name_order, pid) < (?1, ?2)"
    " ORDER BY name_order DESC, pid DESC LIMIT 1";
// Only the name is sought, so among patients whose key equals it the one with the lowest PID is
// found. With no patients both inner selects give NULL, which equals no PID, and no row comes
// back.
constexpr const char* kSeekByName =
    "SELECT unique_id, pid, last_name, first_name, middle_initial, birth_date, birth_date_kind,"
    " list_code, list_text, name_order FROM patient WHERE pid = COALESCE("
    "(SELECT pid FROM patient WHERE name_order >= ?1 ORDER BY name_order, pid LIMIT 1),"
    " (SELECT pid FROM patient ORDER BY name_order DESC, pid DESC LIMIT 1))";

// Runs the statement with the parameters `bind` gives it: its first row.
template <typename Bind>
std::optional<PatientRecord> fetch(Connection& db, const char* sql, Bind bind) {
  Query query(db.statement(sql));
  bind(query);
  if (!query.step()) return std::nullopt;
  PatientRecord record;
  read_patient(query, 0, record);
  return record;
}

std::optional<PatientRecord> fetch(Connection& db, const char* sql) {
  // For statements without parameters: there is nothing to bind.
  return fetch(db, sql, [](Query&) {});
}

// The key columns of name order, as the neighbour statements take them.
auto name_position(const PatientRecord& from) {
  // The record is held by reference, so it must outlive the binder. The key is bound as a blob
  // with its length, as the column is read, and fills parameters 1 and 2.
  return [&from](Query& query) {
    query.bind_blob(1, from.name_order.data(), static_cast<int>(from.name_order.size()))
        .bind(2, from.pid);
  };
}

auto pid_position(std::string_view pid) {
  // The view is copied but not its characters, which must stay in place until the statement has
  // run.
  return [pid](Query& query) { query.bind(1, pid); };
}

// The patients read ahead of the list's moves: one set for the process, as
// its connection is.
ReadAhead<PatientRecord> patients_ahead;

// The neighbour of `from` in `order` and the direction.
std::optional<PatientRecord> step_from(Connection& db, PatientOrder order,
                                       const PatientRecord& from, bool forward) {
  const bool by_pid = order == PatientOrder::kPid;
  // Fills one parameter in PID order and two in name order; the limit, where there is one, takes
  // the number after them.
  const auto bind_from = [&](Query& query) {
    if (by_pid) {
      pid_position(from.pid)(query);
    } else {
      name_position(from)(query);
    }
  };
  // Both fields must match before kept rows are used: a record that differs in either is not the
  // one last handed out, and the rows are read anew from its key.
  const auto is_from = [&from](const PatientRecord& kept) {
    return kept.unique == from.unique && kept.pid == from.pid;
  };
  // Called when the kept rows cannot answer. It appends in walking order, so rows[0] is the
  // neighbour wanted now and the rest serve the moves after it.
  const auto read = [&](int64_t limit, std::vector<PatientRecord>& rows) {
    const char* sql = by_pid ? (forward ? kNextRowsByPid : kPrevRowsByPid)
                             : (forward ? kNextRowsByName : kPrevRowsByName);
    Query query(db.statement(sql));
    bind_from(query);
    // Parameter 2 follows the PID alone, parameter 3 follows the name key and PID.
    query.bind(by_pid ? 2 : 3, limit);
    while (query.step()) read_patient(query, 0, rows.emplace_back());
  };
  // The one-row path, used where the connection does not read ahead or has no transaction to tie
  // kept rows to. The output is untouched when no neighbour is found.
  const auto single = [&](PatientRecord& one) {
    const char* sql =
        by_pid ? (forward ? kNextByPid : kPrevByPid) : (forward ? kNextByName : kPrevByName);
    std::optional<PatientRecord> found = fetch(db, sql, bind_from);
    if (found) one = std::move(*found);
    return found.has_value();
  };
  PatientRecord into;
  // Gives 0 and 1 for PID order back and forward, 2 and 3 for name order. Each needs its own
  // number, so that turning round or changing order discards the rows kept; ReadAhead starts at
  // -1, which matches none.
  const int way = (by_pid ? 0 : 2) + (forward ? 1 : 0);
  if (!patients_ahead.step(db, way, is_from, read, single, into)) return std::nullopt;
  return into;
}

}  // namespace

// A statement that joins other tables can place the patient's columns further along its row and
// pass where they begin. Every field is overwritten, so a record may be reused from row to row.
void read_patient(const Query& row, int first, PatientRecord& into) {
  into.unique = static_cast<uint32_t>(row.integer(first + kUnique));
  row.text_into(first + kPid, into.pid);
  row.text_into(first + kLastName, into.last_name);
  row.text_into(first + kFirstName, into.first_name);
  row.text_into(first + kMiddleInitial, into.middle_initial);
  // Cleared first because the record may hold the previous patient's date, which a NULL column
  // would otherwise leave in place.
  into.birth_date.reset();
  if (!row.is_null(first + kBirthDate)) {
    into.birth_date = static_cast<uint32_t>(row.integer(first + kBirthDate));
  }
  into.birth_date_kind = static_cast<int32_t>(row.integer(first + kBirthDateKind));
  into.list_code = static_cast<int32_t>(row.integer(first + kListCode));
  row.text_into(first + kListText, into.list_text);
  row.blob_into(first + kNameOrder, into.name_order);
}

std::optional<PatientOrder> patient_order(int32_t order) {
  // The host's number is checked here once, so the moves below can treat whatever is not kPid as
  // name order.
  if (order == PATIENT_ORDER_PID) return PatientOrder::kPid;
  if (order == PATIENT_ORDER_NAME) return PatientOrder::kName;
  return std::nullopt;
}

std::optional<PatientRecord> find_patient_by_unique(Connection& db, uint32_t unique) {
  // Widened to 64 bits before binding, so a number above 2147483647 stays positive; read_patient
  // narrows it back.
  return fetch(db, kByUnique, [unique](Query& query) { query.bind(1, int64_t{unique}); });
}

std::optional<PatientRecord> find_patient_by_pid(Connection& db, std::string_view pid) {
  return fetch(db, kByPid, pid_position(pid));
}

std::optional<PatientRecord> first_patient(Connection& db, PatientOrder order) {
  // An empty table gives no row, hence none.
  return fetch(db, order == PatientOrder::kPid ? kFirstByPid : kFirstByName);
}

std::optional<PatientRecord> last_patient(Connection& db, PatientOrder order) {
  return fetch(db, order == PatientOrder::kPid ? kLastByPid : kLastByName);
}

std::optional<PatientRecord> next_patient(Connection& db, PatientOrder order,
                                          const PatientRecord& from) {
  // Past the last patient this gives none; it does not wrap round to the first.
  return step_from(db, order, from, true);
}

std::optional<PatientRecord> prev_patient(Connection& db, PatientOrder order,
                                          const PatientRecord& from) {
  return step_from(db, order, from, false);
}

std::optional<PatientRecord> seek_patient_by_pid(Connection& db, std::string_view pid) {
  // With PIDs "100", "200" and "300", seeking "150" or "200" lands on "200", and "400" falls back
  // to "300".
  return fetch(db, kSeekByPid, pid_position(pid));
}

std::optional<PatientRecord> seek_patient_by_name(Connection& db, const NameKey& key) {
  // The typed name becomes a collation key because name_order holds such keys: the comparison has
  // meaning only if both come from the same collation. The string is a local that outlives the
  // fetch, so the lambda may hold it by reference.
  const std::string sought = db.name_collation().order_key(key.last, key.first, key.initial);
  return fetch(db, kSeekByName, [&sought](Query& query) {
    query.bind_blob(1, sought.data(), static_cast<int>(sought.size()));
  });
}

}  // namespace host::store
