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
// ESC [ M, then the button, the column and the row, each a byte.
constexpr int kX10MouseFinal = 'M';
constexpr int kX10MouseReportBytes = 3;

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
  if (code >= KEY_F(1) && code <= KEY_F(8))
    return kKeyF1 + 0x100 * static_cast<TsKey>(code - KEY_F(1));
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

namespace {

// Escape then 1-9 is F1-F9, then 0 is F10: as on the digit row.
std::optional<TsKey> function_key_of_digit(int code) {
  if (code < '0' || code > '9') return std::nullopt;
  return key_from_curses(code == '0' ? KEY_F(10) : KEY_F(code - '0'));
}

}  // namespace

EscapeDecoder::Step EscapeDecoder::feed(int code, bool wide) {
  using Action = Step::Action;
  const Step escape_then_input{Action::kKey, 0, TS_KEY_ESCAPE, true, false};
  switch (state_) {
    case State::kInSequence:
      if (wide) return {Action::kDrop, 0, 0, true, false};
      switch (tail_.feed(code)) {
        case EscapeTail::Step::kMore:
          // The terminal sends a sequence in one write; a pause ends it.
          return {Action::kRead, kEscapeDelayMilliseconds, 0, false, false};
        case EscapeTail::Step::kEnd:
          return {Action::kDrop, 0, 0, false, false};
        case EscapeTail::Step::kNotPart:
          return {Action::kDrop, 0, 0, true, false};  // a sequence cut short is dropped
      }
      break;
    case State::kSecondEscape:
      // Something right behind the second escape: it begins a sequence of
      // its own, after the Escape.
      return {Action::kKey, 0, TS_KEY_ESCAPE, true, true};
    case State::kJustAfter:
    case State::kWaitingForDigit:
      break;
  }
  if (wide) return escape_then_input;
  if (const auto key = function_key_of_digit(code)) return {Action::kKey, 0, *key, false, false};
  if (code == kEscape) {
    state_ = State::kSecondEscape;
    return {Action::kRead, 0, 0, false, false};
  }
  // Typed behind a lone Escape, anything else is input of its own.
  if (state_ == State::kWaitingForDigit) return escape_then_input;
  switch (tail_.feed(code)) {
    case EscapeTail::Step::kMore:
      state_ = State::kInSequence;
      return {Action::kRead, kEscapeDelayMilliseconds, 0, false, false};
    case EscapeTail::Step::kEnd:
      return {Action::kDrop, 0, 0, false, false};  // Alt and a key
    case EscapeTail::Step::kNotPart:
      break;
  }
  return escape_then_input;
}

EscapeDecoder::Step EscapeDecoder::timed_out() {
  using Action = Step::Action;
  switch (state_) {
    case State::kJustAfter:
      state_ = State::kWaitingForDigit;
      return {Action::kRead, kEscapeDigitMilliseconds, 0, false, false};
    case State::kWaitingForDigit:
    case State::kSecondEscape:  // two Escapes are one, at once
      return {Action::kKey, 0, TS_KEY_ESCAPE, false, false};
    case State::kInSequence:
      break;
  }
  return {Action::kDrop, 0, 0, false, false};
}

std::optional<MouseEvent> mouse_from_curses(std::uint64_t button_state, int row, int col) {
  using Action = MouseEvent::Action;
  // Without click resolution (mouseinterval 0) the press is the click, and
  // acts at once; resolved clicks count as well where curses makes them.
  if ((button_state & BUTTON1_DOUBLE_CLICKED) != 0)
    return MouseEvent{Action::kDoubleClick, row, col};
  if ((button_state & (BUTTON1_PRESSED | BUTTON1_CLICKED)) != 0) {
    return MouseEvent{Action::kClick, row, col};
  }
  if ((button_state & BUTTON4_PRESSED) != 0) return MouseEvent{Action::kWheelUp, row, col};
  if ((button_state & BUTTON5_PRESSED) != 0) return MouseEvent{Action::kWheelDown, row, col};
  return std::nullopt;
}

std::uint64_t mouse_events_wanted() {
  return BUTTON1_PRESSED | BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON4_PRESSED |
         BUTTON5_PRESSED;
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
      if (code == kX10MouseFinal && length_ == 2) {
        state_ = State::kMouseReport;
        report_bytes_left_ = kX10MouseReportBytes;
        return Step::kMore;
      }
      // Parameter bytes 0x30-0x3F and intermediate bytes 0x20-0x2F go on;
      // a final byte 0x40-0x7E ends the sequence.
      return code < 0x40 ? Step::kMore : Step::kEnd;
    case State::kMouseReport:
      return --report_bytes_left_ > 0 ? Step::kMore : Step::kEnd;
    case State::kSs3:
      return Step::kEnd;
  }
  return Step::kEnd;
}

}  // namespace host::screen
