// StandardErrorDisplay's exact bytes over a pipe, its width from a
// pseudo-terminal or the environment, and its signal guard in a child
// process that an ending signal kills.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "host/progress/progress_line.h"

namespace host::progress {
namespace {

class Pipe {
 public:
  Pipe() { EXPECT_EQ(pipe(ends_.data()), 0); }
  ~Pipe() {
    close_writing();
    close(ends_[0]);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  int writing() const { return ends_[1]; }
  void close_writing() {
    if (ends_[1] >= 0) close(ends_[1]);
    ends_[1] = -1;
  }
  // Everything written until every writer has closed its end.
  std::string read_to_end() {
    close_writing();
    std::string bytes;
    std::array<char, 256> chunk{};
    for (ssize_t got = 0; (got = read(ends_[0], chunk.data(), chunk.size())) > 0;) {
      bytes.append(chunk.data(), static_cast<std::size_t>(got));
    }
    return bytes;
  }

 private:
  std::array<int, 2> ends_{-1, -1};
};

// COLUMNS as a test sets it, put back as it was afterwards.
class ColumnsVariable {
 public:
  ColumnsVariable() {
    if (const char* value = std::getenv("COLUMNS")) saved_ = value;
  }
  ~ColumnsVariable() {
    if (saved_) {
      setenv("COLUMNS", saved_->c_str(), 1);
    } else {
      unsetenv("COLUMNS");
    }
  }
  ColumnsVariable(const ColumnsVariable&) = delete;
  ColumnsVariable& operator=(const ColumnsVariable&) = delete;

  void set(const char* value) {
    if (value) {
      setenv("COLUMNS", value, 1);
    } else {
      unsetenv("COLUMNS");
    }
  }

 private:
  std::optional<std::string> saved_;
};

TEST(StandardErrorDisplay, DrawsInPlaceWithTheBytesOfACarriageReturnAndSpaces) {
  Pipe pipe;
  {
    StandardErrorDisplay display(pipe.writing());
    display.show("samples  42%");
    display.show("samples  43%");
    display.show("visits");      // shorter: spaces over the rest
    display.show("visits  1%");  // the spaces stay written out to the widest line
    display.clear();
    display.clear();  // nothing shown: nothing written
    display.show("done");
  }
  EXPECT_EQ(pipe.read_to_end(),
            "\rsamples  42%"
            "\rsamples  43%"
            "\rvisits      "
            "\rvisits  1%  "
            "\r            \r"
            "\rdone");
}

TEST(StandardErrorDisplay, WidthOffATerminalComesFromColumnsElseEighty) {
  struct WidthCase {
    const char* columns;
    std::size_t width;
  };
  const WidthCase cases[] = {
      {"40", 37}, {"200", 197}, {nullptr, 77}, {"", 77},
      {"0", 77},  {"wide", 77}, {"-5", 77},    {"2", 1},
  };
  ColumnsVariable columns;
  Pipe pipe;
  StandardErrorDisplay display(pipe.writing());
  for (const WidthCase& test : cases) {
    columns.set(test.columns);
    EXPECT_EQ(display.width(), test.width) << (test.columns ? test.columns : "unset");
  }
}

TEST(StandardErrorDisplay, WidthOnATerminalComesFromTheTerminalAsItIsResized) {
  ColumnsVariable columns;
  columns.set("40");
  winsize size{};
  size.ws_row = 24;
  size.ws_col = 132;
  int controller = -1;
  int terminal = -1;
  ASSERT_EQ(openpty(&controller, &terminal, nullptr, nullptr, &size), 0);
  {
    StandardErrorDisplay display(terminal);
    EXPECT_EQ(display.width(), 129U);
    size.ws_col = 100;
    ASSERT_EQ(ioctl(terminal, TIOCSWINSZ, &size), 0);
    EXPECT_EQ(display.width(), 97U);
    // A terminal that does not know its size: the environment's word.
    size.ws_col = 0;
    ASSERT_EQ(ioctl(terminal, TIOCSWINSZ, &size), 0);
    EXPECT_EQ(display.width(), 37U);
  }
  close(terminal);
  close(controller);
}

// SIG_DFL, which is a C cast in the system header.
void (*const kDefaultAction)(int) = nullptr;

void mark_handled(int) {}

TEST(StandardErrorDisplay, PutsTheSignalHandlersBackWhenItGoes) {
  struct sigaction own {};
  own.sa_handler = mark_handled;
  sigemptyset(&own.sa_mask);
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGINT, &own, &before), 0);
  struct sigaction now {};
  {
    Pipe pipe;
    StandardErrorDisplay display(pipe.writing());
    sigaction(SIGINT, nullptr, &now);
    EXPECT_NE(now.sa_handler, mark_handled);
    EXPECT_NE(now.sa_handler, kDefaultAction);
  }
  sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, mark_handled);
  sigaction(SIGINT, &before, nullptr);
}

// How a child process ended, and what it wrote on the pipe.
struct ChildEnd {
  std::string bytes;
  int signal = 0;  // the signal that ended it, or 0
  int exit_code = -1;
};

ChildEnd run_child(const std::function<void(int fd)>& body) {
  Pipe pipe;
  const pid_t child = fork();
  if (child == 0) {
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);  // SIGQUIT would leave a core file
    // The ending signals at their default actions whatever the test's own
    // parent left (a shell started in the background ignores SIGINT).
    struct sigaction default_action {};  // a null handler: SIG_DFL
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
      sigaction(signal, &default_action, nullptr);
    }
    body(pipe.writing());
    _exit(99);
  }
  ChildEnd end;
  end.bytes = pipe.read_to_end();
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  if (WIFEXITED(status)) end.exit_code = WEXITSTATUS(status);
  return end;
}

int cleanup_fd = -1;

void cleanup_and_exit(int) {
  const char marker[] = "[cleanup]";
  (void)!write(cleanup_fd, marker, sizeof marker - 1);
  _exit(3);
}

void show_and_raise(int fd, int signal) {
  StandardErrorDisplay display(fd);
  display.show("samples  42%");
  std::raise(signal);
}

// The clearing covers the line and the two columns where the terminal
// echoed ^C or ^\ after it.
const std::string kShownThenCleared = "\rsamples  42%\r              \r";

struct GuardCase {
  const char* name;
  std::function<void(int fd)> body;
  ChildEnd expected;
};

const GuardCase kGuardCases[] = {
    {"SIGINT", [](int fd) { show_and_raise(fd, SIGINT); }, {kShownThenCleared, SIGINT}},
    {"SIGTERM", [](int fd) { show_and_raise(fd, SIGTERM); }, {kShownThenCleared, SIGTERM}},
    {"SIGHUP", [](int fd) { show_and_raise(fd, SIGHUP); }, {kShownThenCleared, SIGHUP}},
    {"SIGQUIT", [](int fd) { show_and_raise(fd, SIGQUIT); }, {kShownThenCleared, SIGQUIT}},
    {"nothing shown, nothing cleared",
     [](int fd) {
       StandardErrorDisplay display(fd);
       std::raise(SIGINT);
     },
     {"", SIGINT}},
    {"a line cleared already is not cleared again",
     [](int fd) {
       StandardErrorDisplay display(fd);
       display.show("ab");
       display.clear();
       std::raise(SIGINT);
     },
     {"\rab\r  \r", SIGINT}},
    {"the program's own handler runs after the clearing",
     [](int fd) {
       cleanup_fd = fd;
       std::signal(SIGINT, cleanup_and_exit);
       show_and_raise(fd, SIGINT);
     },
     {kShownThenCleared + "[cleanup]", 0, 3}},
    {"an ignored signal stays ignored",
     [](int fd) {
       std::signal(SIGHUP, SIG_IGN);
       StandardErrorDisplay display(fd);
       display.show("ab");
       std::raise(SIGHUP);
       (void)!write(fd, "alive", 5);
       _exit(0);
     },
     {"\rabalive", 0, 0}},
    {"a second display leaves the signals to the first",
     [](int fd) {
       const int nowhere = open("/dev/null", O_WRONLY);
       StandardErrorDisplay first(nowhere);
       StandardErrorDisplay second(fd);
       second.show("ab");
       std::raise(SIGINT);
     },
     {"\rab", SIGINT}},
    {"once the first is gone the next one guards",
     [](int fd) {
       const int nowhere = open("/dev/null", O_WRONLY);
       { StandardErrorDisplay first(nowhere); }
       StandardErrorDisplay next(fd);
       next.show("ab");
       std::raise(SIGINT);
     },
     {"\rab\r    \r", SIGINT}},
};

TEST(StandardErrorDisplay, AnEndingSignalClearsTheLineThenEndsTheProgramAsItWould) {
  for (const GuardCase& test : kGuardCases) {
    const ChildEnd end = run_child(test.body);
    EXPECT_EQ(end.bytes, test.expected.bytes) << test.name;
    EXPECT_EQ(end.signal, test.expected.signal) << test.name;
    EXPECT_EQ(end.exit_code, test.expected.exit_code) << test.name;
  }
}

}  // namespace
}  // namespace host::progress
