// What a sample-store handle is: its current patient and current sample,
// each set only by a move of its own kind that found a record.
#ifndef HOST_STORE_API_SAMPLE_STORE_HANDLE_H
#define HOST_STORE_API_SAMPLE_STORE_HANDLE_H

#include <cstdint>
#include <memory>
#include <optional>

#include "host/store/connection.h"
#include "host/store/records/sample_records.h"
#include "hostapi/sample_store.h"

struct SampleStore {
  std::optional<host::store::PatientRecord> patient;
  // Held apart from the handle: a move reads into the spare, which then
  // changes places with the current one by a swap of pointers, so neither
  // record's strings are made anew line by line.
  std::unique_ptr<host::store::SampleRecord> sample;  // null: none yet
  std::unique_ptr<host::store::SampleRecord> spare_sample =
      std::make_unique<host::store::SampleRecord>();
  // The snapshot the current sample (and the patient read with it) came from.
  host::store::Snapshot sample_read_in;
  uint64_t reading_on = 0;  // the serial of the connection whose read it holds
};

#endif
