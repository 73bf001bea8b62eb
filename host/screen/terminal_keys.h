// Terminal input as the text screen's key codes: what curses reads with
// keypad on, the Home and End sequences terminals send besides terminfo's,
// the rest of an escape sequence curses did not know, which is swallowed,
// Escape then a digit as a function key, and curses' mouse events.
#ifndef HOST_SCREEN_TERMINAL_KEYS_H
#define HOST_SCREEN_TERMINAL_KEYS_H

#include <array>
#include <cstdint>
#include <optional>

#include "host/screen/driver.h"
#include "hostapi/text_screen.h"

namespace host::screen {

// The key a curses input code stands for, or nothing for a code with no key
// of ours (mouse events, control characters, bytes outside printable ASCII).
// The escape character is the Escape key; the driver calls this only once it
// knows no sequence follows.
std::optional<TsKey> key_from_curses(int code);

// Sequences that mean Home or End on common terminals whatever their terminfo
// entry says; the driver teaches them to curses.
struct KeySequence {
  const char* sequence;
  int curses_code;
};
const std::array<KeySequence, 6>& home_end_sequences();

// The bytes after an escape that curses handed over one by one because it
// knew no key for them: a CSI sequence (ESC [ parameters intermediates
// final), a mouse report in the older form (ESC [ M and three bytes, sent
// when mouse reporting is on but curses is not reading it), an SS3 one
// (ESC O final), or ESC and one printable character (Alt and a key). The
// tail belongs to nobody and is dropped.
class EscapeTail {
 public:
  enum class Step {
    kMore,     // the code belongs to the sequence, which goes on
    kEnd,      // the code belongs to the sequence and ends it
    kNotPart,  // the code is input of its own: the sequence ended before it
  };
  Step feed(int code);
  // Whether any code has joined the sequence yet.
  bool started() const { return length_ > 0; }
  // After this many codes a sequence counts as ended, whatever comes.
  static constexpr int kMaxLength = 32;

 private:
  enum class State { kStart, kCsi, kMouseReport, kSs3 };
  State state_ = State::kStart;
  int length_ = 0;
  int report_bytes_left_ = 0;
};

// Escape answers after this long when no sequence follows it: short enough
// to feel at once, long enough for a terminal's sequence to arrive whole.
inline constexpr int kEscapeDelayMilliseconds = 25;
// After an Escape alone, how long a digit typed behind it still makes a
// function key (1-9, 0 for F10), for terminals that lose the F-keys. A
// person types the two this far apart; it is also how long a lone Escape
// waits before it acts.
inline constexpr int kEscapeDigitMilliseconds = 500;

// What an escape and the input behind it stand for: a sequence's tail
// (dropped), Escape and a digit (a function key), two Escapes (one Escape,
// at once, unless a sequence follows the second), or an Escape alone,
// followed by input of its own. The caller reads; this decides, from the
// codes and whether a read's wait ran out.
class EscapeDecoder {
 public:
  struct Step {
    enum class Action {
      kRead,  // read the next code, waiting up to `wait_ms`
      kKey,   // the escape was `key`
      kDrop,  // the escape began a sequence of no key of ours
    };
    Action action = Action::kRead;
    int wait_ms = 0;
    TsKey key = 0;
    // The code just fed is not the escape's: it is input of its own, read next.
    bool code_is_input = false;
    // ... and so is an escape before it (a sequence begun right behind an Escape).
    bool escape_before_code = false;
    bool operator==(const Step&) const = default;
  };

  // The first read: whatever a terminal sent with the escape is waiting already.
  static Step start() { return {Step::Action::kRead, 0, 0, false, false}; }
  // A code read (`wide`: a character past ASCII, never a curses key code).
  Step feed(int code, bool wide);
  // A read whose wait ran out.
  Step timed_out();

 private:
  enum class State { kJustAfter, kWaitingForDigit, kSecondEscape, kInSequence };
  State state_ = State::kJustAfter;
  EscapeTail tail_;
};

// What a curses mouse event (its button state) is to us, at (row, col);
// nothing for an event we do not act on (a release, other buttons).
std::optional<MouseEvent> mouse_from_curses(std::uint64_t button_state, int row, int col);
// The button states mouse_from_curses acts on, for curses' mousemask.
std::uint64_t mouse_events_wanted();

}  // namespace host::screen

#endif
