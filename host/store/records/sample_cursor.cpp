// The sample moves' statements, over the primary key and the unique index of
// sample_id. The moves through the list join the patient by its primary key,
// so a list line costs one statement, not a second one for its patient.
#include "host/store/records/sample_cursor.h"

#include <optional>
#include <string>
#include <vector>

#include "host/store/connection.h"
#include "host/store/records/patient_cursor.h"
#include "host/store/records/read_ahead.h"

namespace host::store {
namespace {

// Every statement reads these columns, in this order; the joined ones the
// patient's after them.
enum SampleColumn { kUnique, kSampleId, kPatientUnique, kSampleDate, kState, kPatientColumns };

constexpr const char* kByUnique =
    "SELECT unique_id, sample_id, patient_unique, sample_date, state FROM sample"
    " WHERE unique_id = ?1";
constexpr const char* kById =
    "SELECT unique_id, sample_id, patient_unique, sample_date, state FROM sample"
    " WHERE sample_id = ?1";

// A left join: a sample whose patient row is missing is still listed.
constexpr std::string_view kWithPatient =
    "SELECT s.unique_id, s.sample_id, s.patient_unique, s.sample_date, s.state,"
    " p.unique_id, p.pid, p.last_name, p.first_name, p.middle_initial, p.birth_date,"
    " p.birth_date_kind, p.list_code, p.list_text, p.name_order"
    " FROM sample AS s LEFT JOIN patient AS p ON p.unique_id = s.patient_unique";

// The joined statements' texts, made once; their addresses find their
// prepared statements.
struct JoinedStatements {
  std::string first = std::string(kWithPatient) + " ORDER BY s.sample_id LIMIT 1";
  std::string last = std::string(kWithPatient) + " ORDER BY s.sample_id DESC LIMIT 1";
  std::string next =
      std::string(kWithPatient) + " WHERE s.sample_id > ?1 ORDER BY s.sample_id LIMIT 1";
  std::string prev =
      std::string(kWithPatient) + " WHERE s.sample_id < ?1 ORDER BY s.sample_id DESC LIMIT 1";
  // As next and prev, up to ?2 rows at once, for reading ahead.
  std::string next_rows =
      std::string(kWithPatient) + " WHERE s.sample_id > ?1 ORDER BY s.sample_id LIMIT ?2";
  std::string prev_rows =
      std::string(kWithPatient) + " WHERE s.sample_id < ?1 ORDER BY s.sample_id DESC LIMIT ?2";
  // The first sample at or after the key, else the last one, found by its
  // ID as the patient seeks find theirs.
  std::string seek = std::string(kWithPatient) +
                     " WHERE s.sample_id = COALESCE((SELECT sample_id FROM sample"
                     " WHERE sample_id >= ?1 ORDER BY sample_id LIMIT 1),"
                     " (SELECT sample_id FROM sample ORDER BY sample_id DESC LIMIT 1))";
};

const JoinedStatements& joined() {
  static const JoinedStatements statements;
  return statements;
}

void read_sample(const Query& row, bool with_patient, SampleRecord& into) {
  into.unique = static_cast<uint32_t>(row.integer(kUnique));
  row.text_into(kSampleId, into.sample_id);
  into.patient_unique = static_cast<uint32_t>(row.integer(kPatientUnique));
  into.sample_date = static_cast<uint32_t>(row.integer(kSampleDate));
  into.state = static_cast<uint8_t>(row.integer(kState));
  into.has_patient = with_patient && !row.is_null(kPatientColumns);
  if (into.has_patient) read_patient(row, kPatientColumns, into.patient);
}

// Runs the statement with the sample ID, if it takes one: its first row.
// The ID outlives the query, so it is bound without a copy.
bool fetch(Connection& db, const char* sql, bool with_patient, SampleRecord& into,
           std::optional<std::string_view> sample_id = std::nullopt) {
  Query query(db.statement(sql));
  if (sample_id) query.bind_kept(1, *sample_id);
  if (!query.step()) return false;
  read_sample(query, with_patient, into);
  return true;
}

// The samples read ahead of the list's moves: one set for the process, as
// its connection is.
ReadAhead<SampleRecord> samples_ahead;

// The neighbour of `from` in the direction, by its sample ID.
bool step_from(Connection& db, const SampleRecord& from, bool forward, SampleRecord& into) {
  const auto is_from = [&from](const SampleRecord& kept) {
    return kept.unique == from.unique && kept.sample_id == from.sample_id;
  };
  const auto read = [&](int64_t limit, std::vector<SampleRecord>& rows) {
    Query query(db.statement((forward ? joined().next_rows : joined().prev_rows).c_str()));
    query.bind_kept(1, from.sample_id).bind(2, limit);
    while (query.step()) read_sample(query, true, rows.emplace_back());
  };
  const auto single = [&](SampleRecord& one) {
    return fetch(db, (forward ? joined().next : joined().prev).c_str(), true, one, from.sample_id);
  };
  return samples_ahead.step(db, forward ? 1 : 0, is_from, read, single, into);
}

}  // namespace

bool find_sample_by_unique(Connection& db, uint32_t unique, SampleRecord& into) {
  Query query(db.statement(kByUnique));
  query.bind(1, int64_t{unique});
  if (!query.step()) return false;
  read_sample(query, false, into);
  return true;
}

bool find_sample_by_id(Connection& db, std::string_view sample_id, SampleRecord& into) {
  return fetch(db, kById, false, into, sample_id);
}

bool first_sample(Connection& db, SampleRecord& into) {
  return fetch(db, joined().first.c_str(), true, into);
}

bool last_sample(Connection& db, SampleRecord& into) {
  return fetch(db, joined().last.c_str(), true, into);
}

bool next_sample(Connection& db, const SampleRecord& from, SampleRecord& into) {
  return step_from(db, from, true, into);
}

bool prev_sample(Connection& db, const SampleRecord& from, SampleRecord& into) {
  return step_from(db, from, false, into);
}

bool seek_sample(Connection& db, std::string_view sample_id, SampleRecord& into) {
  return fetch(db, joined().seek.c_str(), true, into, sample_id);
}

}  // namespace host::store
