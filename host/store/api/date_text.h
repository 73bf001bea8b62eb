// Stored date values (yyyymmdd) as the text the host's date formatter shows,
// before it is cut or padded to the caller's width.
#ifndef HOST_STORE_API_DATE_TEXT_H
#define HOST_STORE_API_DATE_TEXT_H

#include <cstdint>
#include <string>

namespace host::store {

// The style that shows four-digit years ("DD.MM.YYYY"); every other style
// shows two ("DD.MM.YY").
inline constexpr int32_t kDateStyleFullYear = 2;

// "" for date 0 (no date); the style's shape with '?' for every digit when
// `date` is not a calendar date of the years 1 to 9999.
std::string date_text(uint32_t date, int32_t style);

}  // namespace host::store

#endif
