// Line reading with read(2) and the terminal's echo switched off through
// termios, put back by the signal handlers as well as on return; a terminal
// whose echo cannot be turned off, or kept from staying off, is not asked.
#include "labhost/password_input.h"

#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <system_error>

namespace host::store {
namespace {

constexpr std::array<int, 4> kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The terminal as it was before the echo went off, for the signal handler.
struct EchoState {
  volatile sig_atomic_t saved = 0;
  int fd = -1;
  termios before{};
  std::array<struct sigaction, kEndingSignals.size()> handlers{};
};
EchoState echo;

void put_echo_back() {
  // Nothing more can be done when the terminal will not take its modes back.
  if (echo.saved) (void)tcsetattr(echo.fd, TCSAFLUSH, &echo.before);
}

void restore_and_end(int signal) {
  put_echo_back();
  // A signal handler can do nothing about a failure of either.
  (void)std::signal(signal, SIG_DFL);
  (void)std::raise(signal);
}

std::string failed(const char* what) {
  return std::string(what) + " (" + std::generic_category().message(errno) + ")";
}

// The first `count` ending signals' handlers back as they were.
void restore_handlers(std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    // Back to a handler the process had: the call cannot ask for anything new.
    (void)sigaction(kEndingSignals[i], &echo.handlers[i], nullptr);
  }
}

int set_modes(int fd, const termios& modes) {
  int result = 0;
  do {
    result = tcsetattr(fd, TCSAFLUSH, &modes);
  } while (result != 0 && errno == EINTR);
  return result;
}

// The echo off for as long as it lives, or why it could not be: then
// nothing is changed. tcsetattr answers success when it made any of the
// changes asked, so the modes are read back.
class EchoOff {
 public:
  explicit EchoOff(int fd) {
    if (tcgetattr(fd, &echo.before) != 0) {
      failure_ = failed("the terminal's modes cannot be read");
      return;
    }
    echo.fd = fd;
    struct sigaction handler {};
    handler.sa_handler = restore_and_end;
    sigemptyset(&handler.sa_mask);
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
      if (sigaction(kEndingSignals[i], &handler, &echo.handlers[i]) != 0) {
        failure_ = failed("the echo could not be put back if the program were stopped");
        restore_handlers(i);
        return;
      }
    }
    termios quiet = echo.before;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;  // the Enter still moves to the next line
    echo.saved = 1;
    termios now{};
    if (set_modes(fd, quiet) != 0) {
      failure_ = failed("the terminal's echo cannot be turned off");
    } else if (tcgetattr(fd, &now) != 0 || (now.c_lflag & ECHO) != 0) {
      failure_ = "the terminal's echo stays on";
    }
    if (failure_.empty()) return;
    put_echo_back();
    echo.saved = 0;
    restore_handlers(kEndingSignals.size());
  }
  ~EchoOff() {
    if (!echo.saved) return;
    put_echo_back();
    echo.saved = 0;
    restore_handlers(kEndingSignals.size());
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

  // "" when the echo is off.
  const std::string& failure() const { return failure_; }

 private:
  std::string failure_;
};

}  // namespace

LineRead read_secret_line(int fd, SecretText& line) {
  line.clear();
  bool any = false;
  bool too_long = false;
  for (;;) {
    char ch = 0;
    const ssize_t got = read(fd, &ch, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      line.clear();
      return LineRead::kFailed;
    }
    if (got == 0) break;
    any = true;
    if (ch == '\n') break;
    // A line too long is read to its end, so what follows it is not taken
    // for the next line.
    if (!too_long && !line.append(ch)) too_long = true;
  }
  if (too_long) {
    line.clear();
    return LineRead::kTooLong;
  }
  return any ? LineRead::kLine : LineRead::kNothing;
}

bool is_terminal(int fd) {
  return isatty(fd) == 1;
}

LineRead ask_on_terminal(int fd, const char* prompt, SecretText& line, std::string& refusal) {
  line.clear();
  // The terminal echoes what is typed as it arrives, read or not: without
  // the echo off there is no question, and so nothing typed to show.
  const EchoOff quiet(fd);
  refusal = quiet.failure();
  if (!refusal.empty()) return LineRead::kFailed;
  // A prompt that cannot be shown does not keep the password from being read.
  (void)std::fputs(prompt, stderr);
  (void)std::fflush(stderr);
  return read_secret_line(fd, line);
}

}  // namespace host::store
