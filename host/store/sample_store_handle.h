// What a sample-store handle is: its current patient and current sample,
// each set only by a move of its own kind that found a record.
#ifndef HOST_STORE_SAMPLE_STORE_HANDLE_H
#define HOST_STORE_SAMPLE_STORE_HANDLE_H

#include <cstdint>
#include <optional>

#include "host/store/sample_records.h"
#include "hostapi/sample_store.h"

struct SampleStore {
  std::optional<host::store::PatientRecord> patient;
  std::optional<host::store::SampleRecord> sample;
  uint64_t reading_on = 0;  // the serial of the connection whose read it holds
};

#endif
