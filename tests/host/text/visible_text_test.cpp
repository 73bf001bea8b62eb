// The escaping helper: every hostile text shown escaped, byte for byte as the
// table says, harmless UTF-8 untouched, and the edges of each escaped range.
#include "host/text/visible_text.h"

#include <gtest/gtest.h>

#include <string>

#include "hostile_strings.h"

namespace {

using host::text::visible_text;

TEST(VisibleText, ShowsEveryHostileStringEscapedAndLeavesNamesAlone) {
  for (const text_test::HostileString& row : text_test::hostile_strings()) {
    EXPECT_EQ(visible_text(row.bytes), row.shown) << row.name;
    EXPECT_EQ(visible_text(row.shown), row.shown) << row.name << ": escaping again changes nothing";
  }
}

// UTF-8 of a code point below U+10000.
std::string utf8(char32_t code_point) {
  std::string bytes;
  if (code_point < 0x80) return std::string(1, static_cast<char>(code_point));
  if (code_point < 0x800) {
    bytes += static_cast<char>(0xC0 | (code_point >> 6));
  } else {
    bytes += static_cast<char>(0xE0 | (code_point >> 12));
    bytes += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
  }
  bytes += static_cast<char>(0x80 | (code_point & 0x3F));
  return bytes;
}

TEST(VisibleText, EscapesEachRangeToItsEdgesAndNoFurther) {
  struct Edge {
    char32_t code_point;
    const char* shown;  // nullptr: passes unchanged
  };
  const Edge edges[] = {
      {0x00, "\\x00"},   {0x09, "\\x09"},   {0x1F, "\\x1f"},     {0x20, nullptr},
      {0x7E, nullptr},   {0x7F, "\\x7f"},   {0x80, "\\u0080"},   {0x9F, "\\u009f"},
      {0xA0, nullptr},   {0x2029, nullptr}, {0x202A, "\\u202a"}, {0x202E, "\\u202e"},
      {0x202F, nullptr}, {0x2065, nullptr}, {0x2066, "\\u2066"}, {0x2069, "\\u2069"},
      {0x206A, nullptr},
  };
  for (const Edge& edge : edges) {
    const std::string bytes = utf8(edge.code_point);
    EXPECT_EQ(visible_text(bytes), edge.shown != nullptr ? edge.shown : bytes)
        << "U+" << std::hex << static_cast<unsigned>(edge.code_point);
  }
}

TEST(VisibleText, ResumesAfterABadByteAndKeepsTheLetterBehindIt) {
  // The bad lead byte alone is escaped; the valid letter right after it stays.
  EXPECT_EQ(visible_text("\xe2\xc3\xbc"), "\\xe2\xc3\xbc");
  EXPECT_EQ(visible_text("\xf0\x9f\x98"), "\\xf0\\x9f\\x98") << "a 4-byte letter cut short";
  EXPECT_EQ(visible_text("\xf0\x9f\x98\x80"), "\xf0\x9f\x98\x80") << "the whole one stays";
  EXPECT_EQ(visible_text(""), "");
}

}  // namespace
