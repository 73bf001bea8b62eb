// Line reading with read(2) and the terminal's echo switched off through
// termios, put back by the signal handlers as well as on return.
#include "labhost/password_input.h"

#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>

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
  if (echo.saved) tcsetattr(echo.fd, TCSAFLUSH, &echo.before);
}

void restore_and_end(int signal) {
  put_echo_back();
  // A signal handler can do nothing about a failure of either.
  (void)std::signal(signal, SIG_DFL);
  (void)std::raise(signal);
}

class EchoOff {
 public:
  explicit EchoOff(int fd) {
    termios quiet{};
    if (tcgetattr(fd, &echo.before) != 0) return;
    echo.fd = fd;
    struct sigaction handler {};
    handler.sa_handler = restore_and_end;
    sigemptyset(&handler.sa_mask);
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
      sigaction(kEndingSignals[i], &handler, &echo.handlers[i]);
    }
    quiet = echo.before;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;  // the Enter still moves to the next line
    echo.saved = 1;
    tcsetattr(fd, TCSAFLUSH, &quiet);
  }
  ~EchoOff() {
    if (!echo.saved) return;
    put_echo_back();
    echo.saved = 0;
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
      sigaction(kEndingSignals[i], &echo.handlers[i], nullptr);
    }
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;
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

LineRead ask_on_terminal(int fd, const char* prompt, SecretText& line) {
  // A prompt that cannot be shown does not keep the password from being read.
  (void)std::fputs(prompt, stderr);
  (void)std::fflush(stderr);
  const EchoOff quiet(fd);
  return read_secret_line(fd, line);
}

}  // namespace host::store
