// Mapping curses input codes to key codes, and the escape-tail grammar.
#include "host/screen/terminal_keys.h"

#include <curses.h>

#include "host/screen/function_keys.h"

namespace host::screen {
namespace {

constexpr int kEscape = 27;
constexpr int kDeleteByte = 127;
constexpr int kCsiIntroducer = '[';
constexpr int kSs3Introducer = 'O';

bool printable_ascii(int code) {
  return code >= 0x20 && code <= 0x7E;
}

}  // namespace

std::optional<TsKey> key_from_curses(int code) {
  switch (code) {
    case KEY_UP:
      return TS_KEY_UP;
    case KEY_DOWN:
      return TS_KEY_DOWN;
    case KEY_LEFT:
      return TS_KEY_LEFT;
    case KEY_RIGHT:
      return TS_KEY_RIGHT;
    case KEY_PPAGE:
    case KEY_A3:  // keypad upper right
      return TS_KEY_PGUP;
    case KEY_NPAGE:
    case KEY_C3:  // keypad lower right
      return TS_KEY_PGDN;
    // xterm's terminfo names ESC [1~ and ESC [4~ Find and Select.
    case KEY_HOME:
    case KEY_FIND:
    case KEY_A1:
      return TS_KEY_HOME;
    case KEY_END:
    case KEY_SELECT:
    case KEY_C1:
      return TS_KEY_END;
    case KEY_IC:
      return TS_KEY_INSERT;
    case KEY_DC:
      return TS_KEY_DELETE;
    case KEY_BACKSPACE:
    case kDeleteByte:
    case '\b':
      return TS_KEY_BACKSPACE;
    case KEY_ENTER:
    case '\r':
    case '\n':
      return TS_KEY_ENTER;
    case '\t':
      return TS_KEY_TAB;
    case KEY_BTAB:
      return TS_KEY_BACKTAB;
    case kEscape:
      return TS_KEY_ESCAPE;
    case KEY_F(9):
      return TS_KEY_SELECT2;
    default:
      break;
  }
  if (code >= KEY_F(1) && code <= KEY_F(8)) return kKeyF1 + 0x100 * (code - KEY_F(1));
  if (code == KEY_F(10)) return kKeyF10;
  if (printable_ascii(code)) return static_cast<TsKey>(code);
  return std::nullopt;
}

const std::array<KeySequence, 6>& home_end_sequences() {
  static const std::array<KeySequence, 6> sequences = {{
      {"\033[1~", KEY_HOME},
      {"\033[4~", KEY_END},
      {"\033[H", KEY_HOME},
      {"\033[F", KEY_END},
      {"\033OH", KEY_HOME},
      {"\033OF", KEY_END},
  }};
  return sequences;
}

EscapeTail::Step EscapeTail::feed(int code) {
  // A key curses recognised, or a control character, is never part of the tail.
  const bool sequence_byte = code >= 0x20 && code <= 0x7E;
  if (!sequence_byte) return Step::kNotPart;
  if (++length_ >= kMaxLength) return Step::kEnd;
  switch (state_) {
    case State::kStart:
      if (code == kCsiIntroducer) {
        state_ = State::kCsi;
        return Step::kMore;
      }
      if (code == kSs3Introducer) {
        state_ = State::kSs3;
        return Step::kMore;
      }
      return Step::kEnd;  // Alt and a printable key
    case State::kCsi:
      // Parameter bytes 0x30-0x3F and intermediate bytes 0x20-0x2F go on;
      // a final byte 0x40-0x7E ends the sequence.
      return code < 0x40 ? Step::kMore : Step::kEnd;
    case State::kSs3:
      return Step::kEnd;
  }
  return Step::kEnd;
}

}  // namespace host::screen
