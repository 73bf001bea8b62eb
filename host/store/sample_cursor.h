// Moves through the samples in sample-ID order. Each is one indexed statement
// that reads the whole record it lands on; none: nothing found.
#ifndef HOST_STORE_SAMPLE_CURSOR_H
#define HOST_STORE_SAMPLE_CURSOR_H

#include <cstdint>
#include <optional>
#include <string_view>

#include "host/store/database.h"
#include "host/store/sample_records.h"

namespace host::store {

std::optional<SampleRecord> find_sample_by_unique(Database& db, uint32_t unique);
std::optional<SampleRecord> find_sample_by_id(Database& db, std::string_view sample_id);

std::optional<SampleRecord> first_sample(Database& db);
std::optional<SampleRecord> last_sample(Database& db);
// The neighbours of `from` by its sample ID: `from` need not still be stored.
std::optional<SampleRecord> next_sample(Database& db, const SampleRecord& from);
std::optional<SampleRecord> prev_sample(Database& db, const SampleRecord& from);

// The first sample at or after the ID, else the last one: none only when
// there are no samples.
std::optional<SampleRecord> seek_sample(Database& db, std::string_view sample_id);

}  // namespace host::store

#endif
