// Terminal input as the text screen's key codes: what curses reads with
// keypad on, the Home and End sequences terminals send besides terminfo's,
// and the rest of an escape sequence curses did not know, which is swallowed.
#ifndef HOST_SCREEN_TERMINAL_KEYS_H
#define HOST_SCREEN_TERMINAL_KEYS_H

#include <array>
#include <optional>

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
// final), an SS3 one (ESC O final), or ESC and one printable character (Alt
// and a key). The tail belongs to nobody and is dropped.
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
  enum class State { kStart, kCsi, kSs3 };
  State state_ = State::kStart;
  int length_ = 0;
};

}  // namespace host::screen

#endif
