// Rendering stored dates: the calendar check and the two shapes.
#include "host/store/date_text.h"

#include <cstdio>

namespace host::store {
namespace {

// Reads a stored date as a decimal year, month and day, checks it against the Gregorian leap-year
// rule and prints it day first. Zero means no date and gives an empty text.
bool is_leap_year(uint32_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

uint32_t days_in_month(uint32_t year, uint32_t month) {
  constexpr uint32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap_year(year) ? 29 : kDays[month - 1];
}

bool is_calendar_date(uint32_t year, uint32_t month, uint32_t day) {
  // The month range is tested before days_in_month, which indexes its table with month - 1 and
  // would read outside it for 0 or 13.
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= days_in_month(year, month);
}

}  // namespace

std::string date_text(uint32_t date, int32_t style) {
  if (date == 0) return "";
  const bool full_year = style == kDateStyleFullYear;
  const uint32_t year = date / 10000;
  // 20240229 / 100 is 202402, and % 100 leaves month 2.
  const uint32_t month = date / 100 % 100;
  const uint32_t day = date % 100;
  if (!is_calendar_date(year, month, day)) return full_year ? "??.??.????" : "??.??.??";
  char text[32];
  if (full_year) {
    std::snprintf(text, sizeof text, "%02u.%02u.%04u", day, month, year);
  } else {
    std::snprintf(text, sizeof text, "%02u.%02u.%02u", day, month, year % 100);
  }
  return text;
}

}  // namespace host::store
