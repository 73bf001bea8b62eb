// Moves through the samples in sample-ID order. Each is one indexed statement
// that reads the whole record it lands on into `into` (its strings keep their
// room from one record to the next); false: nothing found, `into` is then
// left in no particular state. The moves through the list read the sample's
// patient in the same statement; the finds by unique or ID do not. On a
// connection that reads ahead (Connection::rows_read_ahead), next and prev
// read the rows after the one they land on too, within a held read, and the
// next moves on take those while its snapshot holds.
#ifndef HOST_STORE_RECORDS_SAMPLE_CURSOR_H
#define HOST_STORE_RECORDS_SAMPLE_CURSOR_H

#include <cstdint>
#include <string_view>

#include "host/store/connection.h"
#include "host/store/records/sample_records.h"

namespace host::store {

bool find_sample_by_unique(Connection& db, uint32_t unique, SampleRecord& into);
bool find_sample_by_id(Connection& db, std::string_view sample_id, SampleRecord& into);

bool first_sample(Connection& db, SampleRecord& into);
bool last_sample(Connection& db, SampleRecord& into);
// The neighbours of `from` by its sample ID: `from` need not still be stored
// (and must not be `into`).
bool next_sample(Connection& db, const SampleRecord& from, SampleRecord& into);
bool prev_sample(Connection& db, const SampleRecord& from, SampleRecord& into);

// The first sample at or after the ID, else the last one: false only when
// there are no samples.
bool seek_sample(Connection& db, std::string_view sample_id, SampleRecord& into);

}  // namespace host::store

#endif
