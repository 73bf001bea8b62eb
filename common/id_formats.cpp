// Reading the ID formats from the settings store.
#include "common/id_formats.h"

#include <algorithm>

#include "common/host_values.h"
#include "hostapi/settings_store.h"

namespace common {

IdFormats read_id_formats() {
  int32_t patient_width = 0;
  int32_t patient_justification = 0;
  int32_t sample_width = 0;
  int32_t sample_justification = 0;
  GetIdFormats(&patient_width, &patient_justification, &sample_width, &sample_justification);
  IdFormats formats;
  // Only the justification is cut to its low byte, so 0x103 counts as 3, kJustifyNone; the width
  // stays as read, even negative or above 20, until layout_width bounds it.
  formats.patient = {patient_width, low_byte(patient_justification)};
  formats.sample = {sample_width, low_byte(sample_justification)};
  return formats;
}

int32_t layout_width(const IdFormat& format) {
  // A configured 25 gives 20 and -3 gives 0; the format itself keeps its width.
  return std::clamp(format.width, 0, kMaxLayoutIdWidth);
}

}  // namespace common
