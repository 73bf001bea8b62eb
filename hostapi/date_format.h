/* The host's date formatter: renders 32-bit stored date values as text. */
#ifndef HOSTAPI_DATE_FORMAT_H
#define HOSTAPI_DATE_FORMAT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The styles and widths the lookups ask for. Sample and visit dates use
 * DATE_STYLE_PLAIN, 0, 0, width DATE_WIDTH_SHORT; birth dates
 * DATE_STYLE_BIRTH_KIND for a birth date of a kind other than 0, else
 * DATE_STYLE_PLAIN, with 1, 0, width DATE_WIDTH_BIRTH. */
enum {
  DATE_STYLE_PLAIN = 1,
  DATE_STYLE_BIRTH_KIND = 2,
  DATE_WIDTH_SHORT = 8,
  DATE_WIDTH_BIRTH = 10
};

/* Writes exactly `width` characters at `destination`, no terminator. Styles
 * and the third and fourth arguments are the formatter's own. The result is
 * not examined. */
int32_t FormatDate(uint32_t date, int32_t style, int32_t third, int32_t fourth, char* destination,
                   int32_t width);

/* What the lookups rely on, one promise a row, as in sample_store.h. */
#define DATE_FORMAT_CONTRACT(PROMISE)                                                        \
  PROMISE(date_short_width, "FormatDate", "style 1, 0, 0, width 8, on a sample's date",      \
          "exactly 8 bytes written, not all blank, no terminator",                           \
          "sample and visit lines show no date, or a byte after it is lost")                 \
  PROMISE(date_birth_width, "FormatDate", "styles 1 and 2, 1, 0, width 10, on a birth date", \
          "exactly 10 bytes written each time, no terminator",                               \
          "patient lines lose the byte after the birth date")

#ifdef __cplusplus
}
#endif

#endif
