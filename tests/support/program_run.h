// Running a program for a test with no shell between: its arguments as they
// are, its environment changed by name, a text on its standard input, a
// folder and a time limit; how it ended and what it wrote on each stream.
#ifndef TESTS_SUPPORT_PROGRAM_RUN_H
#define TESTS_SUPPORT_PROGRAM_RUN_H

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// The test's own environment, changed: `unset` first, then `set`.
struct Environment {
  std::vector<std::string> set;    // "NAME=VALUE", replacing any NAME of the test's
  std::vector<std::string> unset;  // "NAME", or "PREFIX*" for every name that starts so
};

struct Program {
  std::vector<std::string> arguments;  // the program first: a path, or a name found on PATH
  Environment environment;
  std::string input;             // its standard input, then the end of it
  std::filesystem::path folder;  // where it runs; empty: where the test runs
  // Then it is killed, with every process of its group: a program that
  // hangs fails its test instead of the whole run.
  std::chrono::milliseconds time_limit = std::chrono::minutes(2);
  // RLIMIT_FSIZE in bytes, with SIGXFSZ ignored: a write past it fails as
  // one on a full disk does instead of ending the program.
  std::optional<std::uint64_t> file_size_limit;
};

struct ProgramOutcome {
  int status = -1;         // the exit code; -1 when it did not exit
  int signal = 0;          // the signal that ended it; 0 when none did
  bool timed_out = false;  // killed at its time limit
  std::string failure;     // why it could not be started; "" when it was
  std::string out;
  std::string err;

  std::vector<std::string> lines() const;  // of out, without their line ends
  std::string last_line() const;           // of out; "" when it has none
  bool shows(std::string_view text) const { return out.find(text) != std::string::npos; }
  // "exit 2", "signal 9", "killed at its time limit of 120 s", or "not
  // started: ...": for a failing test's message.
  std::string how_it_ended() const;
};

// A program started and not yet waited for, its streams drained all the
// while so that a chatty program never blocks on a full pipe.
class RunningProgram {
 public:
  explicit RunningProgram(const Program& program);
  // A program still running is killed with its group, and reaped.
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // -1 when it could not be started.
  pid_t pid() const;
  // To the program alone, not the processes it started.
  void send(int signal) const;
  // Whether it has ended (it is reaped then); true when it never started.
  bool ended();
  // What it has written so far.
  std::string out_so_far() const;
  std::string err_so_far() const;
  // Waits for its end, at most to its time limit, and for its streams to
  // close.
  ProgramOutcome finish();

 private:
  struct Run;
  std::unique_ptr<Run> run_;
};

ProgramOutcome run_program(const Program& program);

// The words of `text` split at its blanks: for tables of arguments none of
// which holds a blank. Nothing is quoted or expanded.
std::vector<std::string> words(std::string_view text);

}  // namespace test_support

#endif
