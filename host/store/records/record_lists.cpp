// The list statements, each reaching its rows through one index; LIMIT stops
// them after the caller's slots.
#include "host/store/records/record_lists.h"

#include <algorithm>
#include <cstring>

#include "host/store/connection.h"
#include "host/store/fixed_text.h"
#include "host/store/host_text.h"
#include "hostapi/sample_store.h"

namespace host::store {
namespace {

// Newest first, undated (0) ahead of the dated as the lookup sorts them, so
// that the caller's slots keep the most recent. The index
// sample_of_patient_newest holds this order with each sample's state: the
// read walks the patient's entries and stops at the caller's slots.
constexpr const char* kPatientSamples =
    "SELECT unique_id FROM sample WHERE patient_unique = ?1 AND (?2 = 0 OR state <> 1)"
    " ORDER BY sample_date <> 0, sample_date DESC, sample_id DESC LIMIT ?3";
constexpr const char* kPatientVisits =
    "SELECT unique_id, visit_id, visit_date FROM visit WHERE patient_unique = ?1"
    " ORDER BY visit_date DESC, unique_id DESC LIMIT ?2";
constexpr const char* kSampleProcs =
    "SELECT procno, status FROM sample_proc WHERE sample_unique = ?1"
    " ORDER BY position LIMIT ?2";

void put_u32_le(unsigned char* at, uint32_t value) {
  for (int byte = 0; byte < 4; ++byte) at[byte] = static_cast<unsigned char>(value >> (8 * byte));
}

int64_t limit_of(std::size_t capacity) {
  return static_cast<int64_t>(std::min<std::size_t>(capacity, INT64_MAX));
}

}  // namespace

std::size_t read_patient_samples(Connection& db, uint32_t patient, bool only_unmarked,
                                 std::span<uint32_t> slots) {
  Query query(db.statement(kPatientSamples));
  query.bind(1, int64_t{patient}).bind(2, int64_t{only_unmarked}).bind(3, limit_of(slots.size()));
  std::size_t count = 0;
  while (count < slots.size() && query.step()) {
    slots[count++] = static_cast<uint32_t>(query.integer(0));
  }
  return count;
}

void write_patient_visits(Connection& db, uint32_t patient, unsigned char* entries,
                          std::size_t capacity) {
  std::memset(entries, 0, capacity * VISIT_ENTRY_SIZE);
  Query query(db.statement(kPatientVisits));
  query.bind(1, int64_t{patient}).bind(2, limit_of(capacity));
  for (std::size_t slot = 0; slot < capacity && query.step(); ++slot) {
    unsigned char* entry = entries + slot * VISIT_ENTRY_SIZE;
    put_u32_le(entry + VISIT_ENTRY_UNIQUE, static_cast<uint32_t>(query.integer(0)));
    write_host_padded(db.host_text(), reinterpret_cast<char*>(entry + VISIT_ENTRY_ID),
                      VISIT_ENTRY_ID_LENGTH, query.text(1));
    put_u32_le(entry + VISIT_ENTRY_DATE, static_cast<uint32_t>(query.integer(2)));
  }
}

std::size_t read_sample_procs(Connection& db, uint32_t sample, std::span<uint32_t> slots) {
  Query query(db.statement(kSampleProcs));
  query.bind(1, int64_t{sample}).bind(2, limit_of(slots.size()));
  std::size_t count = 0;
  while (count < slots.size() && query.step()) {
    const auto procno = static_cast<uint32_t>(query.integer(0));
    const auto status = static_cast<uint32_t>(query.integer(1));
    slots[count++] = procno | status << 16;
  }
  return count;
}

}  // namespace host::store
