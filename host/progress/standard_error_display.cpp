// The line on a terminal's standard error: a carriage return, the line and
// spaces over what was longer before, in one write; and a guard that clears
// it when an ending signal arrives. A carriage return and spaces work on every
// terminal, so no terminal description is needed.
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include "host/progress/progress_line.h"

namespace host::progress {
namespace {

constexpr std::array<int, 4> kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::size_t kFallbackColumns = 80;
// The widest line the signal handler can clear; far wider than any terminal in use.
constexpr std::size_t kMostClearedColumns = 1024;
// The terminal echoes ^C (or ^\) after the line before the signal arrives.
constexpr std::size_t kEchoedKeyColumns = 2;

// What the signal handler needs, kept ready: it may only write(2) and read
// these.
struct SignalGuard {
  volatile sig_atomic_t held = 0;
  volatile sig_atomic_t fd = -1;
  volatile sig_atomic_t columns_to_clear = 0;  // 0: nothing shown
  std::array<char, 1 + kMostClearedColumns> return_and_spaces{};
  std::array<struct sigaction, kEndingSignals.size()> before{};
  std::array<bool, kEndingSignals.size()> installed{};
};
SignalGuard signal_guard;

void write_fully(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // nowhere to show it: the work goes on regardless
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}

void clear_and_end(int signal) {
  const auto columns = static_cast<std::size_t>(signal_guard.columns_to_clear);
  if (columns > 0) {
    write_fully(signal_guard.fd, signal_guard.return_and_spaces.data(), 1 + columns);
    write_fully(signal_guard.fd, "\r", 1);
  }
  // The signal, blocked while this runs, reaches whatever was there before
  // (as a rule the default action) as soon as it returns.
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    if (kEndingSignals[i] == signal && signal_guard.installed[i]) {
      sigaction(signal, &signal_guard.before[i], nullptr);
    }
  }
  (void)std::raise(signal);  // a signal handler can do nothing about its failure
}

bool take_guard(int fd) {
  if (signal_guard.held) return false;
  signal_guard.return_and_spaces.fill(' ');
  signal_guard.return_and_spaces[0] = '\r';
  signal_guard.fd = fd;
  signal_guard.columns_to_clear = 0;
  signal_guard.held = 1;
  struct sigaction handler {};
  handler.sa_handler = clear_and_end;
  sigemptyset(&handler.sa_mask);
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    signal_guard.installed[i] = false;
    if (sigaction(kEndingSignals[i], nullptr, &signal_guard.before[i]) != 0) continue;
    // A signal the program was told to ignore (nohup) stays ignored.
    if (signal_guard.before[i].sa_handler == SIG_IGN) continue;
    signal_guard.installed[i] = sigaction(kEndingSignals[i], &handler, nullptr) == 0;
  }
  return true;
}

void give_guard_back() {
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    if (signal_guard.installed[i]) sigaction(kEndingSignals[i], &signal_guard.before[i], nullptr);
    signal_guard.installed[i] = false;
  }
  signal_guard.columns_to_clear = 0;
  signal_guard.held = 0;
}

// COLUMNS as a count of columns, or 0 when unset or not a positive number.
std::size_t columns_from_environment() {
  const char* text = std::getenv("COLUMNS");
  if (text == nullptr || *text == '\0') return 0;
  char* end = nullptr;
  const unsigned long columns = std::strtoul(text, &end, 10);
  if (*end != '\0' || text[0] == '-') return 0;
  return columns;
}

}  // namespace

StandardErrorDisplay::StandardErrorDisplay(int fd) : fd_(fd), guarded_(take_guard(fd)) {}

StandardErrorDisplay::~StandardErrorDisplay() {
  if (guarded_) give_guard_back();
}

std::size_t StandardErrorDisplay::width() {
  std::size_t columns = 0;
  winsize size{};
  if (ioctl(fd_, TIOCGWINSZ, &size) == 0) columns = size.ws_col;
  if (columns == 0) columns = columns_from_environment();
  if (columns == 0) columns = kFallbackColumns;
  // The last column is left free (a line that fills it wraps on some
  // terminals), and so are the columns of an echoed ^C after the line: were
  // the echo to wrap, the clearing after Ctrl-C would clear the row below.
  return columns > 1 + kEchoedKeyColumns ? columns - 1 - kEchoedKeyColumns : 1;
}

void StandardErrorDisplay::show(std::string_view line) {
  std::string bytes;
  bytes.reserve(1 + std::max(line.size(), extent_));
  bytes += '\r';
  bytes += line;
  if (line.size() < extent_) bytes.append(extent_ - line.size(), ' ');
  extent_ = std::max(extent_, line.size());
  shown_ = true;
  if (guarded_) {
    // Stated before the write, so a signal during it clears what it wrote.
    signal_guard.columns_to_clear =
        static_cast<sig_atomic_t>(std::min(extent_ + kEchoedKeyColumns, kMostClearedColumns));
  }
  write_all(bytes);
}

void StandardErrorDisplay::clear() {
  if (!shown_) return;
  std::string bytes(1 + extent_ + 1, ' ');
  bytes.front() = '\r';
  bytes.back() = '\r';
  write_all(bytes);
  if (guarded_) signal_guard.columns_to_clear = 0;
  shown_ = false;
  extent_ = 0;
}

void StandardErrorDisplay::write_all(std::string_view bytes) {
  write_fully(fd_, bytes.data(), bytes.size());
}

}  // namespace host::progress
