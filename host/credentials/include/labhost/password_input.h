// Reading a password: one line from a file descriptor, byte by byte into a
// SecretText (no stdio buffer keeps a copy), and on a terminal without echo.
#ifndef LABHOST_PASSWORD_INPUT_H
#define LABHOST_PASSWORD_INPUT_H

#include <string>

#include "labhost/secret_text.h"

namespace host::store {

enum class LineRead {
  kLine,     // a line, perhaps empty; the newline is not kept
  kNothing,  // the input ended before its first byte
  kTooLong,  // longer than a SecretText holds: nothing kept
  kFailed,   // the read failed
};

// One line of `fd` into `line`, which is cleared first.
LineRead read_secret_line(int fd, SecretText& line);

// Whether `fd` is a terminal.
bool is_terminal(int fd);

// Turns the echo of the terminal `fd` off, then writes `prompt` to standard
// error and reads one line; the echo comes back afterwards, and also when a
// signal (Ctrl-C, a hang-up) ends the program meanwhile. When the echo
// cannot be turned off (the terminal refuses its modes, or keeps its echo)
// or the handlers that would put it back cannot be set, nothing is asked or
// read: kFailed, and `refusal` says why ("" otherwise).
LineRead ask_on_terminal(int fd, const char* prompt, SecretText& line, std::string& refusal);

}  // namespace host::store

#endif
