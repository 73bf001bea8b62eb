// Rendering stored dates: the calendar check and the two shapes.
#include "host/store/api/date_text.h"

namespace host::store {
namespace {

bool is_leap_year(uint32_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

uint32_t days_in_month(uint32_t year, uint32_t month) {
  constexpr uint32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap_year(year) ? 29 : kDays[month - 1];
}

bool is_calendar_date(uint32_t year, uint32_t month, uint32_t day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= days_in_month(year, month);
}

}  // namespace

std::string date_text(uint32_t date, int32_t style) {
  if (date == 0) return "";
  const bool full_year = style == kDateStyleFullYear;
  const uint32_t year = date / 10000;
  const uint32_t month = date / 100 % 100;
  const uint32_t day = date % 100;
  if (!is_calendar_date(year, month, day)) return full_year ? "??.??.????" : "??.??.??";
  // Digit by digit: every list line shows a date, and a format string is
  // read afresh each time.
  std::string text = "dd.mm.";
  const auto two_digits = [](char* at, uint32_t value) {
    at[0] = static_cast<char>('0' + value / 10 % 10);
    at[1] = static_cast<char>('0' + value % 10);
  };
  two_digits(text.data(), day);
  two_digits(text.data() + 3, month);
  if (full_year) {
    text.append(4, '0');
    two_digits(text.data() + 6, year / 100);
    two_digits(text.data() + 8, year % 100);
  } else {
    text.append(2, '0');
    two_digits(text.data() + 6, year % 100);
  }
  return text;
}

}  // namespace host::store
