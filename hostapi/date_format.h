/* The host's date formatter: renders 32-bit stored date values as text. */
#ifndef HOSTAPI_DATE_FORMAT_H
#define HOSTAPI_DATE_FORMAT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Writes exactly `width` characters at `destination`, no terminator. Styles
 * and the third and fourth arguments are the formatter's own; sample and
 * visit dates use style 1, 0, 0, width 8; birth dates style 2 or 1, 1, 0,
 * width 10. The result is not examined. */
int32_t FormatDate(uint32_t date, int32_t style, int32_t third, int32_t fourth, char* destination,
                   int32_t width);

#ifdef __cplusplus
}
#endif

#endif
