// The configured shapes of patient IDs and sample IDs, read from the host's
// settings store once per lookup call.
#ifndef COMMON_ID_FORMATS_H
#define COMMON_ID_FORMATS_H

#include <cstdint>

namespace common {

struct IdFormat {
  int32_t width = 0;
  uint8_t justification = 0;  // the low byte of the stored code
};

struct IdFormats {
  IdFormat patient;
  IdFormat sample;
};

// Display lines and windows are laid out for IDs of at most this width.
inline constexpr int32_t kMaxLayoutIdWidth = 20;

// GetIdFormats' four values; cells the host leaves alone read as 0.
IdFormats read_id_formats();

// The width a display line gives an ID: the configured one, kept within 0
// and kMaxLayoutIdWidth, so that no line is written past its end.
int32_t layout_width(const IdFormat& format);

}  // namespace common

#endif
