// What a sample-store handle is: its current patient and current sample,
// each set only by a move of its own kind that found a record.
#ifndef HOST_STORE_SAMPLE_STORE_HANDLE_H
#define HOST_STORE_SAMPLE_STORE_HANDLE_H

#include <cstdint>
#include <optional>

#include "host/store/database.h"
#include "host/store/sample_records.h"
#include "hostapi/sample_store.h"

struct SampleStore {
  std::optional<host::store::PatientRecord> patient;
  std::optional<host::store::SampleRecord> sample;
  // What the next sample move reads into; it then changes places with the
  // current sample, so neither's strings are made anew line by line.
  host::store::SampleRecord spare_sample;
  // The snapshot the current sample (and the patient read with it) came from.
  host::store::Database::Snapshot sample_read_in;
  uint64_t reading_on = 0;  // the serial of the connection whose read it holds
};

#endif
