// The host character set's conversion: a table of texts each way, the
// transliteration and the substitute, and which sets count as single-byte.
#include "host/text/host_charset.h"

#include <gtest/gtest.h>

#include <clocale>
#include <stdexcept>
#include <string>

namespace {

using host::text::Converter;
using host::text::is_single_byte_charset;

struct ConversionRow {
  const char* from;
  const char* to;
  std::string text;
  std::string converted;
};

TEST(HostCharset, ConvertsEachTextAsTheTableSays) {
  const ConversionRow rows[] = {
      {"UTF-8", "WINDOWS-1252", "M\xc3\xbcller", "M\xfcller"},
      {"UTF-8", "WINDOWS-1252", "Dvo\xc5\x99\xc3\xa1k", "Dvor\xe1k"},  // ř has no 1252 form
      {"UTF-8", "ASCII", "Dvo\xc5\x99\xc3\xa1k", "Dvorak"},
      {"UTF-8", "WINDOWS-1252", "\xc5\x81ukasz", "Lukasz"},
      {"UTF-8", "WINDOWS-1252", "Wu \xe6\x97\xa5", "Wu ?"},  // no transliteration
      {"UTF-8", "WINDOWS-1252",
       "a\xff"
       "b",
       "a?b"},                                     // invalid UTF-8
      {"UTF-8", "WINDOWS-1252", "ab\xc3", "ab?"},  // cut inside a letter
      {"UTF-8", "WINDOWS-1252", "", ""},
      {"WINDOWS-1252", "UTF-8", "M\xfcller", "M\xc3\xbcller"},
      {"WINDOWS-1252", "UTF-8", "\x80 5", "\xe2\x82\xac 5"},
      {"UTF-8", "ISO-8859-2", "Dvo\xc5\x99\xc3\xa1k", "Dvo\xf8\xe1k"},
      {"UTF-8", "CP850", "M\xc3\xbcller", "M\x81ller"},
      {"UTF-8", "KOI8-R", "\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd", "\xe9\xd7\xc1\xce"},
      // Plain ASCII, converted only where a set spells it otherwise.
      {"UTF-8", "WINDOWS-1252", "Miller, Ann 1~", "Miller, Ann 1~"},
      {"UTF-8", "IBM037", "Ab 1", "\xc1\x82\x40\xf1"},
      {"UTF-8", "UTF-7", "a+b", "a+-b"},
      {"UTF-8", "UTF-16LE", "Ab", std::string("A\0b\0", 4)},
      {"UTF-8", "WINDOWS-1252", "tab\there", "tab\there"},
  };
  for (const ConversionRow& row : rows) {
    const Converter converter(row.from, row.to);
    EXPECT_EQ(converter.convert(row.text), row.converted)
        << row.from << " -> " << row.to << ": " << row.text;
  }
}

TEST(HostCharset, ConvertsALongTextWhole) {
  // Longer than one pass through the converter's buffer.
  std::string text;
  std::string expected;
  for (int i = 0; i < 400; ++i) {
    text += "\xc3\xbc";
    expected += '\xfc';
  }
  EXPECT_EQ(Converter("UTF-8", "WINDOWS-1252").convert(text), expected);
}

TEST(HostCharset, TransliteratesTheSameWhateverTheProgramsLocale) {
  // The conversion fixes its own locale; the program's "C" changes nothing.
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  std::setlocale(LC_CTYPE, "C");
  EXPECT_EQ(Converter("UTF-8", "ASCII").convert("\xc3\x98ster"), "Oster");
  std::setlocale(LC_CTYPE, before.c_str());
}

TEST(HostCharset, UsesTheGivenSubstituteForInvalidBytes) {
  EXPECT_EQ(Converter("UTF-8", "WINDOWS-1252", '_').convert("x\xfe"), "x_");
}

TEST(HostCharset, RefusesASetIconvDoesNotKnow) {
  EXPECT_THROW(Converter("UTF-8", "NO-SUCH-SET"), std::runtime_error);
}

TEST(HostCharset, KnowsWhichSetsAreSingleByte) {
  const struct {
    const char* name;
    bool single;
  } rows[] = {
      {"WINDOWS-1252", true}, {"ISO-8859-2", true}, {"CP850", true},      {"CP1250", true},
      {"KOI8-R", true},       {"UTF-8", false},     {"UTF-16", false},    {"EUC-JP", false},
      {"NO-SUCH-SET", false}, {"", false},          {"EBCDIC-US", false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(is_single_byte_charset(row.name), row.single) << row.name;
  }
}

}  // namespace
