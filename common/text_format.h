// Fixed-width text routines the lookups share: turning typed text into a
// justified search key, measuring blank-padded text, laying out a name.
#ifndef COMMON_TEXT_FORMAT_H
#define COMMON_TEXT_FORMAT_H

#include <cstdint>

#include "hostapi/sample_store.h"

namespace common {

// Justification codes of an IdFormat; any other code zero-fills.
inline constexpr uint8_t kJustifyBlanks = 1;  // right-justified, blank-filled
inline constexpr uint8_t kJustifyNone = 3;    // left-aligned as typed, leading blanks removed

// Removes the leading blanks of `length` characters in place; a NUL ends the
// text, and everything from it on becomes blanks.
void SqueezeLeadingBlanks(char* text, int32_t length);

// The characters of `text` before its first NUL among the first `length`
// (0 for a null text or a length of 0 or less). Nothing after the NUL is
// read: a host's length may run past its buffer.
int32_t length_before_nul(const char* text, int32_t length);

// Writes exactly `key_length` characters into `key`: the typed text squeezed
// and justified within `width` (both taken as signed 8-bit values, the
// smaller counting). The typed text is left unchanged and read only up to a
// NUL. A null text or a length of 0 or less gives a key of blanks.
void FormatIdKey(const char* typed_text, int32_t typed_length, int32_t width, uint8_t justification,
                 char* key, int32_t key_length);

// One more than the position of the last non-blank character among the
// first `max_length`, stopping at a NUL; 0 when there is none.
int32_t TrimmedLength(const char* text, int32_t max_length);

// Writes `field_length` characters into `field`: the store's current patient
// as "Last, First I." cut to the field, blank-padded.
void FormatPatientName(SampleStore* store, char* field, int32_t field_length);

}  // namespace common

#endif
