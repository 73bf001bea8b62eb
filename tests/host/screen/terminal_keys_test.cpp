// The terminal's input as key codes: every key of the key table from its
// curses code, nothing for codes without a key, the tail of an escape
// sequence curses did not know swallowed without eating real input, Escape
// then a digit as a function key, and curses' mouse events as ours.
#include "host/screen/terminal_keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/screen/function_keys.h"

namespace host::screen {
namespace {

// Several codes share one key: KEY_FIND and KEY_A1 are Home just like KEY_HOME, and 127, '\b' and
// KEY_BACKSPACE are all Backspace. F9 is the odd one among the function keys, since it yields
// TS_KEY_SELECT2 and not a kKeyF code. Printable ASCII passes through with its own value.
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
    // The expected key is wrapped in an optional, so a code that yields no key fails the
    // comparison instead of being dereferenced.
    EXPECT_EQ(key_from_curses(c.code), std::optional<TsKey>(c.key)) << "curses code " << c.code;
  }
  // Codes of no key: control characters, bytes past ASCII, curses events.
  for (const int code : {0, 1, 3, 31, 128, 0xE4, 255, KEY_MOUSE, KEY_F(11), KEY_F(12), ERR}) {
    // Control codes are not refused as a range: 8, 9, 10, 13, 27 and 127 are keys in the table
    // above, so a blanket check for values below 32 would break it.
    EXPECT_EQ(key_from_curses(code), std::nullopt) << "curses code " << code;
  }
}

TEST(TerminalKeys, EveryHomeAndEndAlternateIsHomeOrEnd) {
  std::vector<std::string> taught;
  for (const KeySequence& sequence : home_end_sequences()) {
    taught.emplace_back(sequence.sequence);
    const auto key = key_from_curses(sequence.curses_code);
    // The + 1 skips the escape byte, so a failure prints readable text such as [1~ instead of
    // sending a live sequence to the terminal.
    EXPECT_TRUE(key == TS_KEY_HOME || key == TS_KEY_END) << sequence.sequence + 1;
  }
  // Comparing whole vectors fixes order as well as content, so adding, dropping or moving a
  // sequence in home_end_sequences() needs the same change here.
  const std::vector<std::string> wanted = {"\033[1~", "\033[4~", "\033[H",
                                           "\033[F",  "\033OH",  "\033OF"};
  EXPECT_EQ(taught, wanted);
}

// Feeds the codes after an escape; "+" for a code that continues the
// sequence, "." for the one that ends it, "!" for one that is not part of it.
std::string steps(const std::vector<int>& codes) {
  // The tail remembers what it was fed, so each call has to begin with a new one.
  EscapeTail tail;
  std::string seen;
  for (const int code : codes) {
    switch (tail.feed(code)) {
      case EscapeTail::Step::kMore:
        seen += '+';
        break;
      case EscapeTail::Step::kEnd:
        // Codes behind the end are left unfed: for "[99~xyz" the ~ returns "+++." and xyz is not
        // looked at.
        return seen + '.';
      case EscapeTail::Step::kNotPart:
        return seen + '!';
    }
  }
  // Reached only when the codes run out while the sequence still wants more, so the result carries
  // no closing mark.
  return seen;
}

// The braces pick the iterator-range constructor, since string iterators do not convert to int;
// each char becomes one code.
std::vector<int> codes(const std::string& text) {
  return {text.begin(), text.end()};
}

TEST(TerminalKeys, TheTailOfAnUnknownSequenceIsSwallowedToItsEnd) {
  struct Case {
    const char* what;
    std::vector<int> codes;
    const char* steps;
  };
  // In the older mouse form three more bytes follow '[' and 'M', so "[M !&x" ends at & and leaves
  // x. With a parameter first, as in "[1M", the M is an ordinary final byte and ends the sequence
  // at once.
  const Case cases[] = {
      {"CSI with parameters (Ctrl-F1)", codes("[1;5P"), "++++."},
      {"CSI with intermediates", codes("[2 q"), "+++."},
      {"CSI ends at its final byte", codes("[99~xyz"), "+++."},
      {"SS3 key", codes("Oj"), "+."},
      {"a mouse report in the older form", codes("[M !&x"), "++++."},
      {"... cut short", {'[', 'M', ' ', 3}, "+++!"},
      {"CSI M with a parameter is no mouse report", codes("[1Mx"), "++."},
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
  // Starts at 1 for the '[' already fed. The loop stops only because the tail has a length limit,
  // since the digit 1 can continue a CSI sequence for ever.
  int fed = 1;
  while (tail.feed('1') == EscapeTail::Step::kMore) ++fed;
  // The feed that ended the loop was not counted, hence the + 1. With a limit of 4, '[' and two
  // digits would give kMore, fed would be 3, and the fourth code would end it. The escape itself
  // is not part of the length.
  EXPECT_EQ(fed + 1, EscapeTail::kMaxLength);
}

// One read after an escape: a code, or a wait that ran out.
struct Read {
  int code = ERR;
  // Marks the code as a character rather than a curses key code. The two ranges overlap in number,
  // so the value alone cannot tell them apart.
  bool wide = false;
};
const Read kPause{};

// Feeds the reads after an escape; says how long each further read may wait,
// then what the escape was ("F7", "Escape", "drop"), with "+input" when the
// last code read is input of its own ("+escape+input": an escape and it).
std::string decoded(const std::vector<Read>& reads) {
  EscapeDecoder decoder;
  // start() supplies the first step before anything is read, which is why every expected text
  // begins with a wait of 0.
  EscapeDecoder::Step step = EscapeDecoder::start();
  std::string seen;
  for (const Read& read : reads) {
    // A table row with more reads than the decoder asked for fails here, so each row also proves
    // where decoding stops.
    if (step.action != EscapeDecoder::Step::Action::kRead) return seen + "read past the end";
    // The wait belongs to the step before this read, so it is noted before step is replaced.
    seen += "(" + std::to_string(step.wait_ms) + ") ";
    step = read.code == ERR ? decoder.timed_out() : decoder.feed(read.code, read.wide);
  }
  switch (step.action) {
    case EscapeDecoder::Step::Action::kRead:
      return seen + "more";
    case EscapeDecoder::Step::Action::kDrop:
      seen += "drop";
      break;
    case EscapeDecoder::Step::Action::kKey:
      if (step.key == TS_KEY_ESCAPE) {
        seen += "Escape";
      } else if (step.key == TS_KEY_SELECT2) {
        seen += "F9";
      } else if (step.key == kKeyF10) {
        seen += "F10";
      } else {
        // Function keys lie 0x100 apart: a key 0x600 above kKeyF1 gives 6 + 1, so F7. F9 and F10
        // are matched by their own constants first and do not reach this sum.
        seen += "F" + std::to_string((step.key - kKeyF1) / 0x100 + 1);
      }
      break;
  }
  // Escape, Escape and '[' give "Escape+escape+input": the first is the key, while the second
  // belongs to the '[' behind it and must be handed on ahead of that code.
  if (step.escape_before_code) seen += "+escape";
  return seen + (step.code_is_input ? "+input" : "");
}

std::vector<Read> reads(const std::string& text) {
  std::vector<Read> all;
  // The cast keeps a char of 0xFF from turning into -1 where char is signed, which would equal ERR
  // and be taken for a pause.
  for (const char ch : text) all.push_back({static_cast<unsigned char>(ch)});
  return all;
}

TEST(TerminalKeys, WhatFollowsAnEscapeDecidesWhatItWas) {
  struct Case {
    const char* what;
    std::vector<Read> reads;
    std::string decoded;
  };
  const std::string at_once = "(0) ";
  // The first wait of 0 finds out whether anything is right behind the escape. Only when it runs
  // out does the longer wait for a typed digit begin, so '[' at once opens a sequence, while '['
  // after the pause is input of its own.
  const std::string waited = "(0) (" + std::to_string(kEscapeDigitMilliseconds) + ") ";
  // Once a sequence has begun, each further code may take this long. "[99~" is four reads: '[' at
  // wait 0, then 9, 9 and ~ after one gap each.
  const std::string gap = "(" + std::to_string(kEscapeDelayMilliseconds) + ") ";
  const Case cases[] = {
      {"Escape alone", {kPause, kPause}, waited + "Escape"},
      {"Escape, then 7 typed", {kPause, {'7'}}, waited + "F7"},
      {"Escape with 7 behind it", {{'7'}}, at_once + "F7"},
      {"1 is F1", {kPause, {'1'}}, waited + "F1"},
      {"2 is F2", {{'2'}}, at_once + "F2"},
      {"9 is F9, the second selection key", {kPause, {'9'}}, waited + "F9"},
      {"0 is F10", {kPause, {'0'}}, waited + "F10"},
      {"a second Escape typed is one Escape", {kPause, {27}, kPause}, waited + "(0) Escape"},
      {"two Escapes at once are one", {{27}, kPause}, at_once + "(0) Escape"},
      {"a sequence right behind a second Escape is its own",
       {kPause, {27}, {'['}},
       waited + "(0) Escape+escape+input"},
      {"and so behind two at once", {{27}, {'O'}}, at_once + "(0) Escape+escape+input"},
      {"a letter typed after Escape is kept", {kPause, {'x'}}, waited + "Escape+input"},
      {"so is a [ typed after it", {kPause, {'['}}, waited + "Escape+input"},
      {"and Enter", {kPause, {'\r'}}, waited + "Escape+input"},
      {"and a key curses knew", {kPause, {KEY_UP}}, waited + "Escape+input"},
      {"and the mouse", {kPause, {KEY_MOUSE}}, waited + "Escape+input"},
      {"and a resize", {kPause, {KEY_RESIZE}}, waited + "Escape+input"},
      {"and a character past ASCII", {kPause, {0xE4, true}}, waited + "Escape+input"},
      {"a key curses knew right behind it", {{KEY_DOWN}}, at_once + "Escape+input"},
      {"a character past ASCII right behind it", {{0x20AC, true}}, at_once + "Escape+input"},
      {"Alt and a letter is dropped", {{'x'}}, at_once + "drop"},
      {"an unknown CSI sequence is dropped whole", reads("[99~"),
       at_once + gap + gap + gap + "drop"},
      {"digits in a sequence are no function keys", reads("[17~"),
       at_once + gap + gap + gap + "drop"},
      {"a pause cuts a sequence short", {{'['}, {'1'}, kPause}, at_once + gap + gap + "drop"},
      {"a control character cuts it short", {{'['}, {3}}, at_once + gap + "drop+input"},
      {"a character past ASCII cuts it short", {{'O'}, {0xE4, true}}, at_once + gap + "drop+input"},
  };
  for (const Case& c : cases) EXPECT_EQ(decoded(c.reads), c.decoded) << c.what;
}

TEST(TerminalKeys, MouseEventsOfCursesBecomeOurs) {
  using Action = MouseEvent::Action;
  struct Case {
    mmask_t state;
    std::optional<Action> action;
  };
  const Case cases[] = {
      {BUTTON1_PRESSED, Action::kClick},
      {BUTTON1_CLICKED, Action::kClick},
      {BUTTON1_DOUBLE_CLICKED, Action::kDoubleClick},
      {BUTTON4_PRESSED, Action::kWheelUp},
      {BUTTON5_PRESSED, Action::kWheelDown},
      {BUTTON1_RELEASED, std::nullopt},
      {BUTTON3_PRESSED, std::nullopt},
      {BUTTON2_CLICKED, std::nullopt},
      {0, std::nullopt},
  };
  for (const Case& c : cases) {
    // The position is arbitrary but uses two different numbers, so swapped coordinates would show.
    const std::optional<MouseEvent> event = mouse_from_curses(c.state, 4, 11);
    if (!c.action) {
      EXPECT_EQ(event, std::nullopt) << "state " << c.state;
      continue;
    }
    EXPECT_EQ(event, (MouseEvent{*c.action, 4, 11})) << "state " << c.state;
    // Curses reports only the events in the mask it was given, so a state that is translated but
    // missing from mouse_events_wanted() would never arrive.
    EXPECT_NE(mouse_events_wanted() & c.state, 0u) << "curses is not asked for state " << c.state;
  }
  EXPECT_EQ(mouse_events_wanted() & BUTTON1_RELEASED, 0u) << "a release does nothing";
}

}  // namespace
}  // namespace host::screen
