// The lookups' date fields over the host's date formatter.
#include "lookups/line_dates.h"

#include <cstring>

namespace lookups {

// The formatter's answer is not examined: the field is blanked first, so
// that one that writes nothing leaves no earlier line's date there.
void write_short_date(char* at, uint32_t date) {
  std::memset(at, ' ', DATE_WIDTH_SHORT);
  if (date == 0) return;
  FormatDate(date, DATE_STYLE_PLAIN, 0, 0, at, DATE_WIDTH_SHORT);
}

void write_sample_date(char* field, uint32_t date, uint8_t sample_state) {
  std::memset(field, ' ', kSampleDateFieldWidth);
  // Leaving before the state is tested means a marked sample without a date gets no parentheses.
  if (date == 0) return;
  // Starting one column in keeps the first and last columns free for the parentheses.
  write_short_date(field + 1, date);
  if (is_marked(sample_state)) {
    field[0] = '(';
    field[kSampleDateFieldWidth - 1] = ')';
  }
}

void write_birth_date(char* at, int32_t kind, uint32_t date) {
  std::memset(at, ' ', DATE_WIDTH_BIRTH);
  FormatDate(date, kind != 0 ? DATE_STYLE_BIRTH_KIND : DATE_STYLE_PLAIN, 1, 0, at,
             DATE_WIDTH_BIRTH);
}

}  // namespace lookups
