// The terminal driver never hands a stored byte to the terminal as a
// control: a grid of hostile cells is drawn on a pseudo-terminal by a child
// process, and what the terminal received is read back byte for byte.
#include "host/screen/ncurses_driver.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/screen/cell_grid.h"

namespace {

using host::screen::Cell;
using host::screen::CellGrid;

constexpr int kRows = 25;
constexpr int kCols = 80;
constexpr int kNoTerminal = 77;

// Each row of the grid: stored text that a terminal would obey. The letter
// after a hexadecimal escape is never a hexadecimal digit.
const std::vector<std::string> kHostileRows = {
    "G\x1b]0;owned\x07H",                              // sets the window title
    "I\x1b[2J\x1b[HJ",                                 // clears the screen
    "K\x9bJL",                                         // C1 CSI as a raw byte
    "M\xc2\x9bJN",                                     // C1 CSI in UTF-8
    "O\x7f\x08\r\n\tP",                                // DEL, backspace, CR, LF, tab
    "Q\xe2\x80\xaeR",                                  // a bidirectional override
    "S\x1b]8;;http://e.vil\x1b\\link\x1b]8;;\x1b\\T",  // a hyperlink
};

// The child: the driver on the terminal `slave`, the grid drawn once, the
// terminal given back. Never returns.
[[noreturn]] void draw_on(const char* slave) {
  setsid();
  const int terminal = open(slave, O_RDWR);
  if (terminal < 0) _exit(kNoTerminal);
  dup2(terminal, STDIN_FILENO);
  dup2(terminal, STDOUT_FILENO);
  dup2(terminal, STDERR_FILENO);
  setenv("TERM", "xterm", 1);
  std::string error;
  auto driver = host::screen::NcursesDriver::open(error);
  if (!driver) _exit(kNoTerminal);
  CellGrid grid(kRows, kCols);
  for (std::size_t row = 0; row < kHostileRows.size(); ++row) {
    const std::string& text = kHostileRows[row];
    for (std::size_t col = 0; col < text.size(); ++col) {
      grid.set(static_cast<long long>(row), static_cast<long long>(col), Cell{text[col], 0x07});
    }
  }
  driver->flush(grid, {});
  driver.reset();
  _exit(0);
}

struct Drawn {
  int status = -1;
  std::string bytes;  // what the terminal received
};

Drawn draw_hostile_grid() {
  Drawn drawn;
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return drawn;
  const winsize size{kRows, kCols, 0, 0};
  ioctl(master, TIOCSWINSZ, &size);
  const std::string slave = ptsname(master);
  const pid_t child = fork();
  if (child == 0) draw_on(slave.c_str());
  char buffer[4096];
  // Read until the child's side is closed: EIO on Linux.
  for (;;) {
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got > 0) {
      drawn.bytes.append(buffer, static_cast<std::size_t>(got));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  int status = 0;
  if (waitpid(child, &status, 0) == child && WIFEXITED(status)) drawn.status = WEXITSTATUS(status);
  close(master);
  return drawn;
}

TEST(NcursesDriver, DrawsControlBytesOfTheGridAsPlaceholdersNeverAsControls) {
  const Drawn drawn = draw_hostile_grid();
  if (drawn.status == kNoTerminal) GTEST_SKIP() << "no pseudo-terminal or no terminfo for xterm";
  ASSERT_EQ(drawn.status, 0);
  // Every hostile byte stands as a '?' among the letters around it.
  for (const char* shown : {"G?]0;owned?H", "I?[2J?[HJ", "K?JL", "M??JN", "O?????P", "Q???R",
                            "S?]8;;http://e.vil?\\link?]8;;?\\T"}) {
    EXPECT_NE(drawn.bytes.find(shown), std::string::npos) << shown;
  }
  // What the terminal obeys is the driver's own: no title, link or C1
  // control, no bell, and no byte past ASCII at all.
  for (const char* control : {"\x1b]", "\x07"}) {
    EXPECT_EQ(drawn.bytes.find(control), std::string::npos);
  }
  for (const char byte : drawn.bytes) {
    ASSERT_LT(static_cast<unsigned char>(byte), 0x80u) << "a byte past ASCII reached the terminal";
  }
}

}  // namespace
