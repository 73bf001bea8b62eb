// The sample moves' statements, over the primary key and the unique index of
// sample_id.
#include "host/store/sample_cursor.h"

#include "host/store/statement.h"

namespace host::store {
namespace {

// Every statement reads these columns, in this order.
enum SampleColumn { kUnique, kSampleId, kPatientUnique, kSampleDate, kState };

constexpr const char* kByUnique =
    "SELECT unique_id, sample_id, patient_unique, sample_date, state FROM sample"
    " WHERE unique_id = ?1";
constexpr const char* kById =
    "SELECT unique_id, sample_id, patient_unique, sample_date, state FROM sample"
    " WHERE sample_id = ?1";
constexpr const char* kFirst =
    "SELECT unique_id, sample_id, patient_unique, sample_date, state FROM sample"
    " ORDER BY sample_id LIMIT 1";
constexpr const char* kLast =
    "SELECT unique_id, sample_id, patient_unique, sample_date, state FROM sample"
    " ORDER BY sample_id DESC LIMIT 1";
constexpr const char* kNext =
    "SELECT unique_id, sample_id, patient_unique, sample_date, state FROM sample"
    " WHERE sample_id > ?1 ORDER BY sample_id LIMIT 1";
constexpr const char* kPrev =
    "SELECT unique_id, sample_id, patient_unique, sample_date, state FROM sample"
    " WHERE sample_id < ?1 ORDER BY sample_id DESC LIMIT 1";
// The compound's left part is produced first, so the outer LIMIT keeps the
// last sample only when nothing is at or after the key.
constexpr const char* kSeek =
    "SELECT * FROM (SELECT unique_id, sample_id, patient_unique, sample_date, state FROM sample"
    " WHERE sample_id >= ?1 ORDER BY sample_id LIMIT 1)"
    " UNION ALL"
    " SELECT * FROM (SELECT unique_id, sample_id, patient_unique, sample_date, state FROM sample"
    " ORDER BY sample_id DESC LIMIT 1)"
    " LIMIT 1";

SampleRecord read_sample(const Query& row) {
  SampleRecord record;
  record.unique = static_cast<uint32_t>(row.integer(kUnique));
  record.sample_id = row.text(kSampleId);
  record.patient_unique = static_cast<uint32_t>(row.integer(kPatientUnique));
  record.sample_date = static_cast<uint32_t>(row.integer(kSampleDate));
  record.state = static_cast<uint8_t>(row.integer(kState));
  return record;
}

// Runs the statement with the sample ID, if it takes one: its first row.
// The ID outlives the query, so it is bound without a copy.
std::optional<SampleRecord> fetch(Database& db, const char* sql,
                                  std::optional<std::string_view> sample_id = std::nullopt) {
  Query query(db.statement(sql));
  if (sample_id) query.bind_kept(1, *sample_id);
  if (!query.step()) return std::nullopt;
  return read_sample(query);
}

}  // namespace

std::optional<SampleRecord> find_sample_by_unique(Database& db, uint32_t unique) {
  Query query(db.statement(kByUnique));
  query.bind(1, int64_t{unique});
  if (!query.step()) return std::nullopt;
  return read_sample(query);
}

std::optional<SampleRecord> find_sample_by_id(Database& db, std::string_view sample_id) {
  return fetch(db, kById, sample_id);
}

std::optional<SampleRecord> first_sample(Database& db) {
  return fetch(db, kFirst);
}

std::optional<SampleRecord> last_sample(Database& db) {
  return fetch(db, kLast);
}

std::optional<SampleRecord> next_sample(Database& db, const SampleRecord& from) {
  return fetch(db, kNext, from.sample_id);
}

std::optional<SampleRecord> prev_sample(Database& db, const SampleRecord& from) {
  return fetch(db, kPrev, from.sample_id);
}

std::optional<SampleRecord> seek_sample(Database& db, std::string_view sample_id) {
  return fetch(db, kSeek, sample_id);
}

}  // namespace host::store
