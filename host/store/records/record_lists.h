// The lists read for a handle's current records: a patient's samples and
// visits, a sample's procedures. Each is one indexed statement, limited to the
// caller's slots.
#ifndef HOST_STORE_RECORDS_RECORD_LISTS_H
#define HOST_STORE_RECORDS_RECORD_LISTS_H

#include <cstddef>
#include <cstdint>
#include <span>

#include "host/store/connection.h"

namespace host::store {

// The patient's sample uniques, newest first: undated ones (date 0) first,
// then by date descending, each day by sample ID descending (only those not
// marked, if asked), into the first slots: answers how many.
std::size_t read_patient_samples(Connection& db, uint32_t patient, bool only_unmarked,
                                 std::span<uint32_t> slots);

// The patient's most recent visits, newest first, as VisitEntry records in
// every one of the `capacity` slots at `entries`: the unused ones all zero.
void write_patient_visits(Connection& db, uint32_t patient, unsigned char* entries,
                          std::size_t capacity);

// The sample's procedures by position, procno | status << 16, into the first
// slots: answers how many.
std::size_t read_sample_procs(Connection& db, uint32_t sample, std::span<uint32_t> slots);

}  // namespace host::store

#endif
