// The driver's table of what each host byte shows on the terminal, and
// which host byte a typed character becomes, in two host sets.
#include "host/screen/terminal_glyphs.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

using host::screen::kPlaceholderGlyph;
using host::screen::TerminalGlyphs;

struct Shown {
  unsigned char byte;
  wchar_t glyph;
};

TEST(TerminalGlyphs, HostBytesToTheirCharactersOnAUtf8Terminal) {
  struct Case {
    const char* host_charset;
    Shown shown;
  };
  const Case cases[] = {
      {"WINDOWS-1252", {'A', L'A'}},
      {"WINDOWS-1252", {0xFC, L'\u00fc'}},          // u-umlaut
      {"WINDOWS-1252", {0x80, L'\u20ac'}},          // euro
      {"WINDOWS-1252", {0x8A, L'\u0160'}},          // S-caron
      {"WINDOWS-1252", {0xA0, L'\u00a0'}},          // no-break space
      {"WINDOWS-1252", {0x81, kPlaceholderGlyph}},  // no character of the set
      {"WINDOWS-1252", {0x00, kPlaceholderGlyph}},
      {"WINDOWS-1252", {0x1B, kPlaceholderGlyph}},
      {"WINDOWS-1252", {0x7F, kPlaceholderGlyph}},
      {"ISO-8859-2", {0xE8, L'\u010d'}},          // c-caron
      {"ISO-8859-2", {0xF8, L'\u0159'}},          // r-caron
      {"ISO-8859-2", {0xB9, L'\u0161'}},          // s-caron
      {"ISO-8859-2", {0x9B, kPlaceholderGlyph}},  // C1 CSI
      {"ISO-8859-2", {0x80, kPlaceholderGlyph}},
      {"ISO-8859-2", {0x0A, kPlaceholderGlyph}},
  };
  for (const Case& c : cases) {
    const TerminalGlyphs glyphs(c.host_charset, "UTF-8");
    EXPECT_EQ(static_cast<unsigned>(glyphs.glyph(c.shown.byte)),
              static_cast<unsigned>(c.shown.glyph))
        << c.host_charset << " byte " << static_cast<unsigned>(c.shown.byte);
  }
}

TEST(TerminalGlyphs, AnAsciiTerminalShowsTransliterationsOrThePlaceholder) {
  const TerminalGlyphs glyphs("ISO-8859-2", "ANSI_X3.4-1968");
  const Shown cases[] = {
      {'m', L'm'}, {0xF8, L'r'}, {0xE8, L'c'}, {0xFC, L'u'}, {0x9B, kPlaceholderGlyph},
  };
  for (const Shown& c : cases) {
    EXPECT_EQ(static_cast<unsigned>(glyphs.glyph(c.byte)), static_cast<unsigned>(c.glyph))
        << "byte " << static_cast<unsigned>(c.byte);
  }
  // "EUR" would not fit the euro's one column.
  EXPECT_EQ(TerminalGlyphs("WINDOWS-1252", "ANSI_X3.4-1968").glyph(0x80), kPlaceholderGlyph);
}

TEST(TerminalGlyphs, TypedCharactersBecomeTheHostBytesThatHoldThem) {
  const TerminalGlyphs windows("WINDOWS-1252", "UTF-8");
  const TerminalGlyphs latin2("ISO-8859-2", "UTF-8");
  EXPECT_EQ(windows.host_byte(L'\u00fc'), 0xFC);
  EXPECT_EQ(windows.host_byte(L'\u20ac'), 0x80);
  EXPECT_EQ(latin2.host_byte(L'\u0159'), 0xF8);
  EXPECT_EQ(windows.host_byte(L'\u0159'), std::nullopt) << "WINDOWS-1252 has no r-caron";
  EXPECT_EQ(latin2.host_byte(L'\u009b'), std::nullopt) << "a control is never typed";
  // Transliterated glyphs are for reading: typing 'r' stays ASCII.
  EXPECT_EQ(TerminalGlyphs("ISO-8859-2", "ANSI_X3.4-1968").host_byte(L'\u0159'), std::nullopt);
}

}  // namespace
