// FormatDate: both shapes, cutting and padding to the width, no date, and
// values that are not calendar dates.
#include <gtest/gtest.h>

#include <string>

#include "hostapi/date_format.h"

namespace {

// What FormatDate writes into `width` of a buffer filled with '#', and the
// byte after it, which it must never touch.
struct Written {
  std::string text;
  char after = 0;
};

Written format(uint32_t date, int32_t style, int32_t width) {
  std::string buffer(64, '#');
  EXPECT_EQ(FormatDate(date, style, 1, 0, buffer.data(), width), 0);
  const std::size_t shown = width > 0 ? static_cast<std::size_t>(width) : 0;
  return {buffer.substr(0, shown), buffer[shown]};
}

TEST(FormatDate, WritesExactlyWidthCharacters) {
  struct Case {
    uint32_t date;
    int32_t style;
    int32_t width;
    std::string expected;
  };
  const Case cases[] = {
      {20261222, 1, 8, "22.12.26"},
      {20261222, 2, 10, "22.12.2026"},
      {20261222, 0, 8, "22.12.26"},  // every style but 2 has two-digit years
      {20261222, -5, 8, "22.12.26"},
      {20050301, 1, 8, "01.03.05"},  // leading zeros kept
      {19991231, 2, 10, "31.12.1999"},
      {20240229, 1, 8, "29.02.24"},  // leap day
      {20000229, 2, 10, "29.02.2000"},
      {7040105, 2, 10, "05.01.0704"},  // a year of three digits
      {7040105, 1, 8, "05.01.04"},
      {20261222, 2, 6, "22.12."},         // cut on the right
      {20261222, 1, 12, "22.12.26    "},  // padded on the right
      {20261222, 2, 1, "2"},
      {0, 1, 8, "        "},  // no date
      {0, 2, 3, "   "},
      {20261345, 1, 8, "??.??.??"},     // month 13
      {20260230, 1, 8, "??.??.??"},     // 30 February
      {20230229, 2, 10, "??.??.????"},  // not a leap year
      {19000229, 1, 8, "??.??.??"},     // a century that is not a leap year
      {20261200, 1, 8, "??.??.??"},     // day 0
      {20260031, 1, 8, "??.??.??"},     // month 0
      {20260431, 1, 8, "??.??.??"},     // 31 April
      {1231, 2, 10, "??.??.????"},      // year 0
      {4294967295u, 2, 10, "??.??.????"},
      {20261345, 2, 12, "??.??.????  "},
      {20261345, 1, 5, "??.??"},
  };
  for (const Case& c : cases) {
    const Written written = format(c.date, c.style, c.width);
    EXPECT_EQ(written.text, c.expected) << c.date << " style " << c.style << " width " << c.width;
    EXPECT_EQ(written.after, '#') << c.date << " style " << c.style << " width " << c.width;
  }
}

TEST(FormatDate, WritesNothingForNoWidth) {
  for (const int32_t width : {0, -1, -100}) {
    std::string buffer(8, '#');
    EXPECT_EQ(FormatDate(20261222, 1, 0, 0, buffer.data(), width), 0);
    EXPECT_EQ(buffer, "########") << width;
  }
  EXPECT_EQ(FormatDate(20261222, 1, 0, 0, nullptr, 0), 0);
  EXPECT_NE(FormatDate(20261222, 1, 0, 0, nullptr, 8), 0);
}

}  // namespace
