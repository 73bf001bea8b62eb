// The terminal's input as key codes: every key of the key table from its
// curses code, nothing for codes without a key, and the tail of an escape
// sequence curses did not know swallowed without eating real input.
#include "host/screen/terminal_keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/screen/function_keys.h"

namespace host::screen {
namespace {

TEST(TerminalKeys, CursesCodesBecomeTheKeyTable) {
  struct Case {
    int code;
    TsKey key;
  };
  const Case cases[] = {
      {KEY_UP, TS_KEY_UP},
      {KEY_DOWN, TS_KEY_DOWN},
      {KEY_LEFT, TS_KEY_LEFT},
      {KEY_RIGHT, TS_KEY_RIGHT},
      {KEY_PPAGE, TS_KEY_PGUP},
      {KEY_NPAGE, TS_KEY_PGDN},
      {KEY_HOME, TS_KEY_HOME},
      {KEY_END, TS_KEY_END},
      {KEY_FIND, TS_KEY_HOME},
      {KEY_SELECT, TS_KEY_END},
      {KEY_A1, TS_KEY_HOME},
      {KEY_C1, TS_KEY_END},
      {KEY_IC, TS_KEY_INSERT},
      {KEY_DC, TS_KEY_DELETE},
      {KEY_BACKSPACE, TS_KEY_BACKSPACE},
      {127, TS_KEY_BACKSPACE},
      {'\b', TS_KEY_BACKSPACE},
      {'\r', TS_KEY_ENTER},
      {'\n', TS_KEY_ENTER},
      {KEY_ENTER, TS_KEY_ENTER},
      {27, TS_KEY_ESCAPE},
      {'\t', TS_KEY_TAB},
      {KEY_BTAB, TS_KEY_BACKTAB},
      {KEY_F(9), TS_KEY_SELECT2},
      {KEY_F(1), kKeyF1},
      {KEY_F(2), kKeyF2},
      {KEY_F(8), kKeyF8},
      {KEY_F(10), kKeyF10},
      {' ', ' '},
      {'a', 'a'},
      {'Z', 'Z'},
      {'~', '~'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(key_from_curses(c.code), std::optional<TsKey>(c.key)) << "curses code " << c.code;
  }
  // Codes of no key: control characters, bytes past ASCII, curses events.
  for (const int code : {0, 1, 3, 31, 128, 0xE4, 255, KEY_MOUSE, KEY_F(11), KEY_F(12), ERR}) {
    EXPECT_EQ(key_from_curses(code), std::nullopt) << "curses code " << code;
  }
}

TEST(TerminalKeys, EveryHomeAndEndAlternateIsHomeOrEnd) {
  std::vector<std::string> taught;
  for (const KeySequence& sequence : home_end_sequences()) {
    taught.emplace_back(sequence.sequence);
    const auto key = key_from_curses(sequence.curses_code);
    EXPECT_TRUE(key == TS_KEY_HOME || key == TS_KEY_END) << sequence.sequence + 1;
  }
  const std::vector<std::string> wanted = {"\033[1~", "\033[4~", "\033[H",
                                           "\033[F",  "\033OH",  "\033OF"};
  EXPECT_EQ(taught, wanted);
}

// Feeds the codes after an escape; "+" for a code that continues the
// sequence, "." for the one that ends it, "!" for one that is not part of it.
std::string steps(const std::vector<int>& codes) {
  EscapeTail tail;
  std::string seen;
  for (const int code : codes) {
    switch (tail.feed(code)) {
      case EscapeTail::Step::kMore:
        seen += '+';
        break;
      case EscapeTail::Step::kEnd:
        return seen + '.';
      case EscapeTail::Step::kNotPart:
        return seen + '!';
    }
  }
  return seen;
}

std::vector<int> codes(const std::string& text) {
  return {text.begin(), text.end()};
}

TEST(TerminalKeys, TheTailOfAnUnknownSequenceIsSwallowedToItsEnd) {
  struct Case {
    const char* what;
    std::vector<int> codes;
    const char* steps;
  };
  const Case cases[] = {
      {"CSI with parameters (Ctrl-F1)", codes("[1;5P"), "++++."},
      {"CSI with intermediates", codes("[2 q"), "+++."},
      {"CSI ends at its final byte", codes("[99~xyz"), "+++."},
      {"SS3 key", codes("Oj"), "+."},
      {"Alt and a key", codes("x"), "."},
      {"Alt and a blank", codes(" "), "."},
      {"a second Escape is its own key", {27}, "!"},
      {"Enter right after Escape", {'\r'}, "!"},
      {"a key curses knew", {KEY_UP}, "!"},
      {"a resize cuts a sequence short", {'[', '1', KEY_RESIZE}, "++!"},
      {"a control character cuts a sequence short", {'[', '2', 3}, "++!"},
  };
  for (const Case& c : cases) EXPECT_EQ(steps(c.codes), c.steps) << c.what;
}

TEST(TerminalKeys, AnEndlessSequenceEndsAtTheLengthLimit) {
  EscapeTail tail;
  EXPECT_FALSE(tail.started());
  EXPECT_EQ(tail.feed('['), EscapeTail::Step::kMore);
  EXPECT_TRUE(tail.started());
  int fed = 1;
  while (tail.feed('1') == EscapeTail::Step::kMore) ++fed;
  EXPECT_EQ(fed + 1, EscapeTail::kMaxLength);
}

}  // namespace
}  // namespace host::screen
