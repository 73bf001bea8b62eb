// The host's date formatter (FormatDate) over date_text: a pure function, no
// database.
#include "hostapi/date_format.h"

#include "host/store/api/date_text.h"
#include "host/store/fixed_text.h"
#include "host/store/store_reports.h"
#include "labhost/store_export.h"

extern "C" {

// The third and fourth arguments are the formatter's own options; the
// stand-in has none, so they are accepted and ignored.
LABHOST_STORE_API int32_t FormatDate(uint32_t date, int32_t style, int32_t /*third*/,
                                     int32_t /*fourth*/, char* destination, int32_t width) {
  return host::store::guarded(1, [&] {
    if (width <= 0) return 0;
    if (destination == nullptr) return 1;
    host::store::write_padded(destination, static_cast<std::size_t>(width),
                              host::store::date_text(date, style));
    return 0;
  });
}

}  // extern "C"
