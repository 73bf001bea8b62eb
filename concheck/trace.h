// The trace lines ModifyResultRecord writes through the host's TraceLine
// while ConCheckTrace is set.
#ifndef CONCHECK_TRACE_H
#define CONCHECK_TRACE_H

#include <cstdint>
#include <span>

namespace concheck {

// One line "label: number" under `tag`; only the low 16 bits of `number`
// count, shown unsigned.
void TraceNumber(const char* tag, const char* label, int32_t number);

// The record's Procnos under "LIST ", after a heading of two lines: 26
// numbers on the first line, 25 on each further one.
void TraceResultProcs(const unsigned char* record);

// The Procnos about to be removed under "removePanel()", up to the first 0.
void TraceRemoveList(std::span<const uint16_t> list);

}  // namespace concheck

#endif
