// The terminal driver never hands a stored byte to the terminal as a
// control, and shows host bytes as their characters: grids are drawn on a
// pseudo-terminal by a child process, and what the terminal received is
// read back byte for byte.
#include "host/screen/ncurses_driver.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/screen/cell_grid.h"
#include "host/text/host_charset.h"

namespace {

using host::screen::Cell;
using host::screen::CellGrid;
using host::screen::FramePart;

// The terminal the child draws on, and the set the grid's bytes are in.
struct Terminal {
  const char* term = "xterm";
  const char* locale = "C";
  const char* host_charset = "ISO-8859-1";
};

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

// What the child does on its terminal; answers its exit status.
using ChildWork = int (*)(const Terminal& terminal, const CellGrid& grid);

// The driver on the terminal, the grid drawn once, the terminal given back.
int draw_grid(const Terminal& terminal, const CellGrid& grid) {
  std::string error;
  auto driver = host::screen::NcursesDriver::open(terminal.host_charset, error);
  if (!driver) return kNoTerminal;
  driver->flush(grid, {});
  driver.reset();
  return 0;
}

// The child: `work` on the terminal `slave`. Never returns.
[[noreturn]] void run_on(const char* slave, const Terminal& terminal_type, const CellGrid& grid,
                         ChildWork work) {
  setsid();
  const int terminal = open(slave, O_RDWR);
  if (terminal < 0) _exit(kNoTerminal);
  dup2(terminal, STDIN_FILENO);
  dup2(terminal, STDOUT_FILENO);
  dup2(terminal, STDERR_FILENO);
  setenv("TERM", terminal_type.term, 1);
  if (std::setlocale(LC_ALL, terminal_type.locale) == nullptr) _exit(kNoTerminal);
  _exit(work(terminal_type, grid));
}

struct Drawn {
  int status = -1;
  std::string bytes;  // what the terminal received
};

CellGrid grid_of(const std::vector<std::string>& rows) {
  CellGrid grid(kRows, kCols);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const std::string& text = rows[row];
    for (std::size_t col = 0; col < text.size(); ++col) {
      grid.set(static_cast<long long>(row), static_cast<long long>(col), Cell{text[col], 0x07});
    }
  }
  return grid;
}

Drawn draw(const Terminal& terminal, const CellGrid& grid, ChildWork work = draw_grid) {
  Drawn drawn;
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return drawn;
  const winsize size{kRows, kCols, 0, 0};
  ioctl(master, TIOCSWINSZ, &size);
  const std::string slave = ptsname(master);
  const pid_t child = fork();
  if (child == 0) run_on(slave.c_str(), terminal, grid, work);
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
  // In ISO-8859-1 every C1 byte is a control; the letters of UTF-8 read as
  // Latin-1 are shown transliterated to the ASCII locale's codeset.
  const Drawn drawn = draw({}, grid_of(kHostileRows));
  if (drawn.status == kNoTerminal) GTEST_SKIP() << "no pseudo-terminal or no terminfo for xterm";
  ASSERT_EQ(drawn.status, 0);
  // Every hostile byte stands as a '?' among the letters around it.
  for (const char* shown : {"G?]0;owned?H", "I?[2J?[HJ", "K?JL", "MA?JN", "O?????P", "Qa??R",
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

namespace {

// A frame's top edge, three cells wide, on the grid's first row.
CellGrid framed_grid() {
  CellGrid grid(kRows, kCols);
  grid.set(0, 0, Cell{'+', 0x07, FramePart::kTopLeft});
  grid.set(0, 1, Cell{'-', 0x07, FramePart::kHorizontal});
  grid.set(0, 2, Cell{'+', 0x07, FramePart::kTopRight});
  return grid;
}

TEST(NcursesDriver, ShowsHostBytesAsTheirCharactersOnAUtf8Terminal) {
  const Drawn drawn = draw({.locale = "C.UTF-8", .host_charset = "WINDOWS-1252"},
                           grid_of({"M\xfcller, J\xfcrgen |", "\x80 5 \x81"}));
  if (drawn.status == kNoTerminal) GTEST_SKIP() << "no pseudo-terminal, terminfo or C.UTF-8";
  ASSERT_EQ(drawn.status, 0);
  EXPECT_NE(drawn.bytes.find("M\u00fcller, J\u00fcrgen |"), std::string::npos);
  // The euro is WINDOWS-1252's 0x80; 0x81 is none of its characters.
  EXPECT_NE(drawn.bytes.find("\u20ac 5 ?"), std::string::npos);
  for (const char byte : {'\xfc', '\x80', '\x81'}) {
    EXPECT_EQ(drawn.bytes.find(std::string(1, byte) + " "), std::string::npos);
  }
}

TEST(NcursesDriver, DrawsFramesInLinesWhereTheTerminalCanAndInAsciiElsewhere) {
  struct Case {
    Terminal terminal;
    bool lines;
  };
  const Case cases[] = {
      {{.term = "xterm", .locale = "C.UTF-8"}, true},
      {{.term = "vt100", .locale = "C.UTF-8"}, false},
      {{.term = "xterm", .locale = "C"}, false},
  };
  for (const Case& c : cases) {
    const Drawn drawn = draw(c.terminal, framed_grid());
    if (drawn.status == kNoTerminal) GTEST_SKIP() << "no pseudo-terminal or terminfo";
    ASSERT_EQ(drawn.status, 0);
    const bool box = drawn.bytes.find("\u250c\u2500\u2510") != std::string::npos;
    const bool ascii = drawn.bytes.find("+-+") != std::string::npos;
    EXPECT_EQ(box, c.lines) << c.terminal.term << " in " << c.terminal.locale;
    EXPECT_EQ(ascii, !c.lines) << c.terminal.term << " in " << c.terminal.locale;
  }
}

}  // namespace

namespace {

constexpr int kRefused = 0;
constexpr int kOpened = 1;
constexpr int kUnclearReason = 2;

// Opens the driver, which should refuse; the reason must name the terminal
// type and what to use instead.
int expect_refusal(const Terminal& terminal, const CellGrid&) {
  std::string error;
  auto driver = host::screen::NcursesDriver::open(terminal.host_charset, error);
  if (driver) return kOpened;
  const std::string term = std::string("TERM=") + terminal.term;
  const bool clear =
      error.find(term) != std::string::npos && error.find("such as xterm") != std::string::npos;
  return clear ? kRefused : kUnclearReason;
}

TEST(NcursesDriver, RefusesATerminalThatCannotAddressItsCursorBeforeDrawingAnything) {
  for (const char* term : {"dumb", "no-such-terminal-type"}) {
    const Drawn drawn = draw({.term = term}, CellGrid(kRows, kCols), expect_refusal);
    if (drawn.status == kNoTerminal) GTEST_SKIP() << "no pseudo-terminal";
    EXPECT_EQ(drawn.status, kRefused) << term;
    EXPECT_EQ(drawn.bytes, "") << term << ": the terminal was written to";
  }
}

}  // namespace
