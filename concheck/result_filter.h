// The removal step of ModifyResultRecord, named so that its trace is built
// the same way wherever it is used.
#ifndef CONCHECK_RESULT_FILTER_H
#define CONCHECK_RESULT_FILTER_H

#include <cstdint>
#include <span>

namespace concheck {

// Removes from the ResultRecord every entry whose Procno is in `list` (up
// to its first 0), searching the whole record, and keeps `current`, the
// caller's entry index, on the last entry it has examined.
void RemoveResultProcs(std::span<const uint16_t> list, unsigned char* record, int32_t& current);

}  // namespace concheck

#endif
