// The terminal driver never hands a stored byte to the terminal as a
// control, and shows host bytes as their characters: grids are drawn on a
// pseudo-terminal by a child process, and what the terminal received is
// read back byte for byte. And what is typed on such a terminal (mouse
// reports, Escape and digits) comes out as the child's events.
#include "host/screen/ncurses_driver.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "host/screen/cell_grid.h"
#include "host/screen/function_keys.h"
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

using host::screen::InputEvent;
using host::screen::MouseEvent;

std::string key(TsKey code) {
  char text[16];
  std::snprintf(text, sizeof text, "key %04X", static_cast<unsigned>(code));
  return text;
}

// What the child read, one event a line.
std::string described(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::kKey:
      return key(event.key);
    case InputEvent::Kind::kMouse: {
      const char* actions[] = {"wheel-up", "wheel-down", "click", "double-click"};
      return std::string(actions[static_cast<int>(event.mouse.action)]) + " " +
             std::to_string(event.mouse.row) + " " + std::to_string(event.mouse.col);
    }
    case InputEvent::Kind::kResize:
      return "resize";
    case InputEvent::Kind::kNoMoreInput:
      break;
  }
  return "no more input";
}

// The child: the driver on the terminal `slave` reads events until 'q' (or
// the end of input), and says each on `report`. Never returns.
[[noreturn]] void read_on(const char* slave, const char* term, int report) {
  setsid();
  const int terminal = open(slave, O_RDWR);
  if (terminal < 0) _exit(kNoTerminal);
  dup2(terminal, STDIN_FILENO);
  dup2(terminal, STDOUT_FILENO);
  setenv("TERM", term, 1);
  if (std::setlocale(LC_ALL, "C") == nullptr) _exit(kNoTerminal);
  std::string error;
  auto driver = host::screen::NcursesDriver::open("ISO-8859-1", error);
  if (!driver) _exit(kNoTerminal);
  if (write(report, "ready\n", 6) != 6) _exit(1);
  for (;;) {
    const InputEvent event = driver->next_event();
    const std::string line = described(event) + "\n";
    if (write(report, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(1);
    if (event.kind == InputEvent::Kind::kNoMoreInput) break;
    if (event.kind == InputEvent::Kind::kKey && event.key == 'q') break;
  }
  driver.reset();
  _exit(0);
}

// Typing into a child's terminal, each step only once the child has said
// what the steps before it were.
class TypingSession {
 public:
  explicit TypingSession(const char* term) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    int report[2];
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 || pipe(report) != 0) return;
    const winsize size{kRows, kCols, 0, 0};
    ioctl(master_, TIOCSWINSZ, &size);
    const std::string slave = ptsname(master_);
    child_ = fork();
    if (child_ == 0) {
      close(report[0]);
      read_on(slave.c_str(), term, report[1]);
    }
    close(report[1]);
    report_ = report[0];
    ready_ = await(1) && lines_.front() == "ready";
    lines_.clear();
  }
  ~TypingSession() {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (report_ >= 0) close(report_);
    if (master_ >= 0) close(master_);
  }
  TypingSession(const TypingSession&) = delete;
  TypingSession& operator=(const TypingSession&) = delete;

  bool ready() const { return ready_; }
  void type(const std::string& bytes) {
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      ADD_FAILURE() << "could not type into the terminal";
    }
  }
  // Until `count` events are said (or ten seconds pass, or the child ends);
  // the terminal's output is read meanwhile, so the child never blocks on it.
  bool await(std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (lines_.size() < count && std::chrono::steady_clock::now() < deadline) {
      pollfd watched[2] = {{report_, POLLIN, 0}, {master_, POLLIN, 0}};
      if (poll(watched, 2, 100) <= 0) continue;
      char buffer[1024];
      if ((watched[1].revents & POLLIN) != 0) (void)read(master_, buffer, sizeof buffer);
      if ((watched[0].revents & (POLLIN | POLLHUP)) != 0) {
        const ssize_t got = read(report_, buffer, sizeof buffer);
        if (got <= 0) break;
        pending_.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
          lines_.push_back(pending_.substr(0, end));
          pending_.erase(0, end + 1);
        }
      }
    }
    return lines_.size() >= count;
  }
  const std::vector<std::string>& events() const { return lines_; }

 private:
  int master_ = -1;
  int report_ = -1;
  pid_t child_ = -1;
  bool ready_ = false;
  std::string pending_;
  std::vector<std::string> lines_;
};

void pause_briefly() {
  // Longer than the wait for an escape sequence, far shorter than the wait
  // for a digit behind a lone Escape.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

TEST(NcursesDriver, MouseReportsComeOutAsMouseEvents) {
  // xterm's terminfo asks for the SGR form (ESC [ < b ; x ; y M), screen's
  // for the older one (ESC [ M b x y, each plus 32); both count from 1.
  struct Case {
    const char* term;
    std::string click_at_row3_col5;
    std::string release;
    std::string wheel_up_at_row1_col9;
    std::string wheel_down;
  };
  const Case cases[] = {
      {"xterm", "\x1b[<0;6;4M", "\x1b[<0;6;4m", "\x1b[<64;10;2M", "\x1b[<65;10;2M"},
      {"screen", "\x1b[M\x20\x26\x24", "\x1b[M\x23\x26\x24", "\x1b[M\x60\x2a\x22",
       "\x1b[M\x61\x2a\x22"},
  };
  for (const Case& c : cases) {
    TypingSession session(c.term);
    if (!session.ready()) GTEST_SKIP() << "no pseudo-terminal or no terminfo for " << c.term;
    // In one write, as a quick click and a turn of the wheel may come.
    session.type(c.click_at_row3_col5 + c.release + c.wheel_up_at_row1_col9 + c.wheel_down + "q");
    session.await(4);
    EXPECT_EQ(session.events(),
              (std::vector<std::string>{"click 3 5", "wheel-up 1 9", "wheel-down 1 9", key('q')}))
        << c.term;
  }
}

TEST(NcursesDriver, EscapeThenADigitIsAFunctionKeyAndEscapeStaysEscape) {
  TypingSession session("xterm");
  if (!session.ready()) GTEST_SKIP() << "no pseudo-terminal or no terminfo for xterm";
  struct Step {
    const char* what;
    std::vector<std::string> typed;  // written with a pause between them
    std::vector<std::string> events;
  };
  const std::string escape = key(TS_KEY_ESCAPE);
  const Step steps[] = {
      {"Escape, then 7", {"\x1b", "7"}, {key(host::screen::kKeyF7)}},
      {"Escape and 0 at once",
       {"\x1b"
        "0"},
       {key(host::screen::kKeyF10)}},
      {"Escape, then 9", {"\x1b", "9"}, {key(TS_KEY_SELECT2)}},
      {"Escape alone, once the wait for a digit is over", {"\x1b"}, {escape}},
      {"Escape twice at once", {"\x1b\x1b"}, {escape}},
      {"Escape, then Escape", {"\x1b", "\x1b"}, {escape}},
      {"a letter after Escape is not lost", {"\x1b", "x"}, {escape, key('x')}},
      {"nor is a key's sequence", {"\x1b", "\x1bOB"}, {escape, key(TS_KEY_DOWN)}},
      {"an unknown sequence after Escape is dropped whole", {"\x1b", "\x1b[99~"}, {escape}},
  };
  std::vector<std::string> wanted;
  for (const Step& step : steps) {
    for (std::size_t chunk = 0; chunk < step.typed.size(); ++chunk) {
      if (chunk > 0) pause_briefly();
      session.type(step.typed[chunk]);
    }
    wanted.insert(wanted.end(), step.events.begin(), step.events.end());
    session.await(wanted.size());
    ASSERT_EQ(session.events(), wanted) << step.what;
  }
  // Nothing more came of the Escapes than the events said.
  session.type("q");
  wanted.push_back(key('q'));
  session.await(wanted.size());
  EXPECT_EQ(session.events(), wanted);
}

}  // namespace
