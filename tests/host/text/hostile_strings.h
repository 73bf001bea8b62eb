// Stored texts that a terminal would obey instead of showing, and harmless
// names that must pass untouched: one table for the escaping helper's own
// test and for the test of every output path of the built programs.
#ifndef TESTS_HOST_TEXT_HOSTILE_STRINGS_H
#define TESTS_HOST_TEXT_HOSTILE_STRINGS_H

#include <ostream>
#include <string>
#include <vector>

namespace text_test {

struct HostileString {
  std::string name;
  std::string input;  // what the bytes are, for the table in docs/bad-inputs.md
  std::string bytes;  // at most 30 characters: it fits a stored name
  std::string shown;  // how it is written out; == bytes for a harmless text
  bool harmless() const { return shown == bytes; }
};

// Split literals ("\x07" "B") where a hexadecimal escape would run on.
inline std::vector<HostileString> hostile_strings() {
  return {
      {"TitleSet", "ESC ] 0 ; owned BEL: sets the window title", "Ann\x1b]0;owned\x07",
       "Ann\\x1b]0;owned\\x07"},
      {"TitleSetEndedBySt", "ESC ] 2 ; owned ST (ESC backslash): the title", "\x1b]2;owned\x1b\\",
       "\\x1b]2;owned\\x1b\\"},
      {"ClearScreen", "ESC [ 2 J ESC [ 3 J ESC [ H: clears screen and scrollback",
       "\x1b[2J\x1b[3J\x1b[H", "\\x1b[2J\\x1b[3J\\x1b[H"},
      {"Osc8Link", "ESC ] 8 ; ; URL ST link ESC ] 8 ; ; ST: a hyperlink",
       "\x1b]8;;http://e.vil\x1b\\link\x1b]8;;\x1b\\",
       "\\x1b]8;;http://e.vil\\x1b\\link\\x1b]8;;\\x1b\\"},
      {"CsiColour", "ESC [ 31 ; 1 m red ESC [ 0 m: colours", "\x1b[31;1mred\x1b[0m",
       "\\x1b[31;1mred\\x1b[0m"},
      {"Bell", "ding BEL BEL", "ding\x07\x07", "ding\\x07\\x07"},
      {"Backspace", "Smith, 5 backspaces, EVIL: overwrites what stood", "Smith\b\b\b\b\bEVIL",
       "Smith\\x08\\x08\\x08\\x08\\x08EVIL"},
      {"CarriageReturn", "Smith CR EVIL", "Smith\rEVIL", "Smith\\x0dEVIL"},
      {"ForgedLine", "Smith LF labstore: forged: a line of its own", "Smith\nlabstore: forged",
       "Smith\\x0alabstore: forged"},
      {"Delete", "Smi DEL th", "Smi\x7fth", "Smi\\x7fth"},
      {"C1CsiByte", "the byte 0x9B (C1 CSI) 2 J",
       "\x9b"
       "2J",
       "\\x9b2J"},
      {"C1CsiCodePoint", "U+009B (C1 CSI, as UTF-8) 2 J",
       "\xc2\x9b"
       "2J",
       "\\u009b2J"},
      {"C1OscCodePoint", "U+009D 0 ; owned U+009C: the title by C1",
       "\xc2\x9d"
       "0;owned\xc2\x9c",
       "\\u009d0;owned\\u009c"},
      {"BidiOverride", "Smith U+202E gpj.exe: shown as Smithexe.jpg", "Smith\xe2\x80\xaegpj.exe",
       "Smith\\u202egpj.exe"},
      {"BidiEmbedding", "U+202A U+202B x U+202C U+202D",
       "\xe2\x80\xaa\xe2\x80\xabx\xe2\x80\xac\xe2\x80\xad", "\\u202a\\u202bx\\u202c\\u202d"},
      {"BidiIsolate", "U+2066 U+2067 U+2068 x U+2069",
       "\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8x\xe2\x81\xa9", "\\u2066\\u2067\\u2068x\\u2069"},
      {"InvalidBytes", "0xFF 0xFE Z, a lone 0x80", "\xff\xfeZ\x80", "\\xff\\xfeZ\\x80"},
      {"Overlong", "/ as 2 and 3 bytes (overlong)", "\xc0\xaf\xe0\x80\xaf",
       "\\xc0\\xaf\\xe0\\x80\\xaf"},
      {"Surrogate", "U+D800 encoded (a surrogate)", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"PastUnicode", "U+110000 encoded", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"CutLetter", "M, the first byte of u-umlaut, ller", "M\xc3ller", "M\\xc3ller"},
      {"Umlaut", "Müller", "Müller", "Müller"},
      {"Czech", "Dvořák", "Dvořák", "Dvořák"},
      {"Vietnamese", "Nguyễn Thị", "Nguyễn Thị", "Nguyễn Thị"},
      {"Cjk", "王芳", "王芳", "王芳"},
      {"NextToTheRanges", "Jean, U+00A0, Luc – x⁰ (beside C1 and the bidi ranges)",
       "Jean\xc2\xa0Luc – x⁰", "Jean\xc2\xa0Luc – x⁰"},
  };
}

// A row by its name in test names and failures.
inline void PrintTo(const HostileString& row, std::ostream* out) {
  *out << row.name;
}

}  // namespace text_test

#endif
