// The patient sample lookup's table of a patient's samples: built from the
// store's list with one date read per sample, and sorted in memory.
#ifndef LOOKUPS_SAMPLE_TABLE_H
#define LOOKUPS_SAMPLE_TABLE_H

#include <array>
#include <cstdint>

#include "hostapi/sample_store.h"

namespace lookups {

inline constexpr std::size_t kSampleSlots = 400;

struct SampleEntry {
  uint32_t unique = 0;  // 0: empty slot; NewSampleUnique: the new-sample line
  uint32_t date = 0;    // 0: undated
};

using SampleList = std::array<uint32_t, kSampleSlots>;
using SampleTable = std::array<SampleEntry, kSampleSlots>;

// Entries for the list's samples up to its first 0, each with its date (0
// when the store no longer finds it); the other entries empty. Answers the
// number of entries made.
std::size_t build_sample_table(SampleStore* store, const SampleList& list, SampleTable& table);

// Undated samples first, then dated ones by descending date value, compared
// as unsigned numbers; equal dates in no particular order.
void sort_sample_table(SampleTable& table, std::size_t count);

// Moves every entry one place down (the last is lost) and puts the
// new-sample entry first.
void put_new_sample_first(SampleTable& table);

}  // namespace lookups

#endif
