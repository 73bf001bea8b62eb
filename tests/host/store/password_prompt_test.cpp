// Asking for a password on a terminal: the echo is off before the question
// is shown, or nothing is asked. The probe asks on a pseudo-terminal of its
// own while a seccomp filter breaks what turning the echo off needs, and
// the test types the password once the question shows, as a person would:
// the terminal echoes what arrives while its echo is on, read or not.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace {

constexpr const char* kPassword = "Zq7PASSWORDxK";
constexpr const char* kQuestion = "Password: ";

struct Asked {
  int status = -1;    // the probe's exit status
  std::string drawn;  // every byte the terminal showed
  bool typed = false;
};

// The probe on a new pseudo-terminal, `breaks` failing; the password typed
// when the question shows; everything the terminal shows until the probe
// ends (ten seconds at most).
Asked ask_with(const char* breaks) {
  Asked asked;
  int controller = -1;
  int terminal = -1;
  if (openpty(&controller, &terminal, nullptr, nullptr, nullptr) != 0) {
    ADD_FAILURE() << "no pseudo-terminal";
    return asked;
  }
  const pid_t child = fork();
  if (child == 0) {
    // The terminal becomes the probe's own, on all three streams.
    setsid();
    ioctl(terminal, TIOCSCTTY, 0);
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(terminal, stream);
    close(controller);
    close(terminal);
    execl(PASSWORD_PROMPT_PROBE, PASSWORD_PROMPT_PROBE, breaks, kPassword, nullptr);
    _exit(127);
  }
  close(terminal);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool ended = false;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd watched{controller, POLLIN, 0};
    if (poll(&watched, 1, 50) > 0) {
      char buffer[512];
      const ssize_t got = read(controller, buffer, sizeof buffer);
      if (got > 0) asked.drawn.append(buffer, static_cast<std::size_t>(got));
      if (got <= 0 && ended) break;  // the probe has gone, and all it left is read
    } else if (ended) {
      break;
    }
    if (!asked.typed && asked.drawn.find(kQuestion) != std::string::npos) {
      const std::string line = std::string(kPassword) + "\n";
      asked.typed =
          write(controller, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    }
    int status = 0;
    if (!ended && waitpid(child, &status, WNOHANG) == child) {
      ended = true;
      asked.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
  }
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ADD_FAILURE() << "the probe did not end: " << asked.drawn;
  }
  close(controller);
  return asked;
}

TEST(PasswordPrompt, AsksOnlyWithTheEchoOff) {
  const struct {
    const char* breaks;
    const char* refusal;  // "" when it asks
  } cases[] = {
      {"none", ""},
      // The terminal will not take its new modes.
      {"settings-refused",
       "refused: the terminal's echo cannot be turned off (Input/output error)"},
      // It says it took them and keeps its echo.
      {"settings-ignored", "refused: the terminal's echo stays on"},
      // A Ctrl-C meanwhile would leave the echo off.
      {"handlers-refused", "refused: the echo could not be put back if the program were stopped"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.breaks);
    const Asked asked = ask_with(c.breaks);
    if (asked.status == 3) GTEST_SKIP() << "no seccomp filter could be set here";
    EXPECT_EQ(asked.drawn.find(kPassword), std::string::npos)
        << "the password showed: " << asked.drawn;
    const bool asks = *c.refusal == '\0';
    EXPECT_EQ(asked.drawn.find(kQuestion) != std::string::npos, asks) << asked.drawn;
    EXPECT_EQ(asked.status, asks ? 0 : 2) << asked.drawn;
    if (!asks) {
      EXPECT_NE(asked.drawn.find(c.refusal), std::string::npos) << asked.drawn;
    }
  }
}

}  // namespace
