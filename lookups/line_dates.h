// The dates the lookups' lines show, each in the style and width the host's
// date formatter is asked for, and the marked-sample parentheses.
#ifndef LOOKUPS_LINE_DATES_H
#define LOOKUPS_LINE_DATES_H

#include <cstdint>

#include "hostapi/date_format.h"
#include "hostapi/sample_store.h"

namespace lookups {

// A sample's date field: a blank or '(', the date, a blank or ')'.
inline constexpr int32_t kSampleDateFieldWidth = DATE_WIDTH_SHORT + 2;

inline bool is_marked(uint8_t sample_state) {
  return sample_state == SAMPLE_STATE_MARKED;
}

// DATE_WIDTH_SHORT columns at `at`: the date, or blanks when undated (0) or
// when the formatter writes nothing.
void write_short_date(char* at, uint32_t date);

// kSampleDateFieldWidth columns at `field`, blank around the date and in
// parentheses for a marked sample; all blank when undated (0).
void write_sample_date(char* field, uint32_t date, uint8_t sample_state);

// DATE_WIDTH_BIRTH columns at `at`: a birth date of GetPatientBirthDate's
// `kind`, or blanks when the formatter writes nothing.
void write_birth_date(char* at, int32_t kind, uint32_t date);

}  // namespace lookups

#endif
