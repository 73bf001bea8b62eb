// The host's ResultRecord as the filter reads and changes it: a 16-bit count
// at 8, then 15-byte entries from 10, each opening with its 16-bit Procno.
// Packed and little-endian, so only ever read through the byte helpers.
#ifndef CONCHECK_RESULT_RECORD_H
#define CONCHECK_RESULT_RECORD_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/host_record.h"
#include "lablookup.h"

namespace concheck {

inline constexpr std::size_t kResultCount = LABLOOKUP_RESULT_COUNT;
inline constexpr std::size_t kResultEntries = LABLOOKUP_RESULT_ENTRIES;
inline constexpr std::size_t kResultEntrySize = LABLOOKUP_RESULT_ENTRY_SIZE;
// In an entry: its uint16 Procno. The 13 bytes after it travel with it unread.
inline constexpr std::size_t kEntryProcno = LABLOOKUP_RESULT_ENTRY_PROCNO;

inline uint16_t result_count(const unsigned char* record) {
  return common::read_u16le(record, kResultCount);
}

inline uint16_t result_procno(const unsigned char* record, std::size_t entry) {
  return common::read_u16le(record, kResultEntries + entry * kResultEntrySize + kEntryProcno);
}

// Moves the entries behind `entry` one place forward, lowers the count and
// zeroes the slot that frees: a host that reads up to the first Procno 0, or
// copies the whole record, must not find the removed result behind the last
// entry. Bytes behind the old count are not touched. `entry` is below the
// count.
inline void remove_result_entry(unsigned char* record, std::size_t entry) {
  const uint16_t count = result_count(record);
  unsigned char* at = record + kResultEntries + entry * kResultEntrySize;
  std::memmove(at, at + kResultEntrySize, (count - entry - 1) * kResultEntrySize);
  std::memset(record + kResultEntries + (count - 1u) * kResultEntrySize, 0, kResultEntrySize);
  common::write_u16le(record, kResultCount, static_cast<uint16_t>(count - 1));
}

}  // namespace concheck

#endif
