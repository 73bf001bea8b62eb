// The tests' program runner: arguments and environment reach the program as
// given, its input and both streams flow at once past a pipe's worth, and it
// says how the program ended, a time limit included, which takes what the
// program started with it.
#include "program_run.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using test_support::Program;
using test_support::ProgramOutcome;
using test_support::run_program;
using test_support::RunningProgram;

class Folder {
 public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "program-run-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Whether `pid` names a process that has not ended (a zombie has).
bool alive(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const std::size_t paren = line.rfind(')');
  return paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] != 'Z';
}

// Polls `seen` for up to a minute: a bound that only keeps a fault from
// hanging the test.
template <typename Seen>
bool eventually(Seen seen) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!seen()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(ProgramRun, ArgumentsReachTheProgramAsTheyAreInItsFolder) {
  const Folder folder;
  const std::vector<std::string> odd = {"it's", "a \"b\" c", "$HOME",      "; rm -rf x",
                                        "*",    "",          "line\nbreak"};
  Program printf_run;
  printf_run.arguments = {"printf", "[%s]\\n"};
  printf_run.arguments.insert(printf_run.arguments.end(), odd.begin(), odd.end());
  const ProgramOutcome printed = run_program(printf_run);
  std::string expected;
  for (const std::string& argument : odd) expected += "[" + argument + "]\n";
  EXPECT_EQ(printed.out, expected) << printed.how_it_ended() << printed.err;
  EXPECT_EQ(printed.status, 0);

  const ProgramOutcome where = run_program({.arguments = {"pwd", "-P"}, .folder = folder.path()});
  EXPECT_EQ(where.out, fs::canonical(folder.path()).string() + "\n") << where.err;
}

TEST(ProgramRun, TheEnvironmentIsTheTestsChangedByName) {
  for (const char* name : {"RUN_TEST_KEPT", "RUN_TEST_GONE", "RUN_TEST_PREFIX_A",
                           "RUN_TEST_PREFIX_B", "RUN_TEST_REPLACED"}) {
    ASSERT_EQ(setenv(name, "test's", 1), 0);
  }
  const ProgramOutcome run =
      run_program({.arguments = {"env"},
                   .environment = {.set = {"RUN_TEST_REPLACED=new", "RUN_TEST_NEW=a b"},
                                   .unset = {"RUN_TEST_GONE", "RUN_TEST_PREFIX_*"}}});
  for (const char* name : {"RUN_TEST_KEPT", "RUN_TEST_GONE", "RUN_TEST_PREFIX_A",
                           "RUN_TEST_PREFIX_B", "RUN_TEST_REPLACED"}) {
    unsetenv(name);
  }
  std::vector<std::string> ours;
  for (const std::string& line : run.lines()) {
    if (line.starts_with("RUN_TEST_")) ours.push_back(line);
  }
  std::sort(ours.begin(), ours.end());
  EXPECT_EQ(ours, (std::vector<std::string>{"RUN_TEST_KEPT=test's", "RUN_TEST_NEW=a b",
                                            "RUN_TEST_REPLACED=new"}));
}

TEST(ProgramRun, InputAndBothStreamsFlowAtOncePastAPipesWorth) {
  // cat writes back while its input is still coming: a runner that wrote
  // all the input before reading would wait on a full pipe for ever.
  const std::string input(1 << 20, 'i');
  const ProgramOutcome run = run_program(
      {.arguments = {"sh", "-c", "cat; head -c 300000 /dev/zero | tr '\\0' e >&2; echo done"},
       .input = input});
  EXPECT_EQ(run.status, 0) << run.how_it_ended();
  EXPECT_EQ(run.out, input + "done\n") << run.out.size() << " bytes";
  EXPECT_EQ(run.err, std::string(300000, 'e')) << run.err.size() << " bytes";

  // A program that reads none of it: the input left over is dropped, and
  // the write that fails raises no SIGPIPE in the test.
  const ProgramOutcome unread = run_program({.arguments = {"true"}, .input = input});
  EXPECT_EQ(unread.status, 0) << unread.how_it_ended();
}

TEST(ProgramRun, SaysHowTheProgramEnded) {
  const Folder folder;
  struct Case {
    Program program;
    int status;
    int signal;
    std::string failure;
  };
  const Case cases[] = {
      {{.arguments = {"sh", "-c", "exit 3"}}, 3, 0, ""},
      {{.arguments = {"sh", "-c", "kill -TERM $$"}}, -1, SIGTERM, ""},
      {{.arguments = {"/nonexistent/program"}},
       -1,
       0,
       "cannot start /nonexistent/program: No such file or directory"},
      {{.arguments = {"no-such-program-on-the-path"}},
       -1,
       0,
       "cannot start no-such-program-on-the-path: No such file or directory"},
      {{.arguments = {"/bin/sh", "-c", "pwd"}, .folder = folder.path() / "none"},
       -1,
       0,
       "cannot start /bin/sh in " + (folder.path() / "none").string() +
           ": No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program.arguments.front());
    const ProgramOutcome run = run_program(c.program);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.signal, c.signal);
    EXPECT_EQ(run.failure, c.failure);
    EXPECT_FALSE(run.timed_out);
  }
}

TEST(ProgramRun, TheTimeLimitEndsTheProgramAndWhatItStarted) {
  // The background sleep keeps the program's streams open: without its
  // group killed too, the run would wait on them.
  const ProgramOutcome run =
      run_program({.arguments = {"sh", "-c", "sleep 600 & echo $!; exec sleep 600"},
                   .time_limit = std::chrono::seconds(1)});
  EXPECT_TRUE(run.timed_out);
  EXPECT_EQ(run.signal, SIGKILL);
  EXPECT_EQ(run.how_it_ended(), "killed at its time limit");
  ASSERT_EQ(run.lines().size(), 1u) << run.out;
  const pid_t started = std::stoi(run.lines()[0]);
  EXPECT_TRUE(eventually([started] { return !alive(started); })) << "pid " << started;
}

TEST(ProgramRun, WhatTheProgramLeavesRunningWithoutItsStreamsDoesNotHoldTheRun) {
  // As a server a script starts: its own streams elsewhere, the run's
  // pipes held by nothing but the program itself.
  const ProgramOutcome run =
      run_program({.arguments = {"sh", "-c", "sleep 600 </dev/null >/dev/null 2>&1 & echo $!"},
                   .time_limit = std::chrono::seconds(30)});
  ASSERT_EQ(run.lines().size(), 1u) << run.how_it_ended() << ": " << run.out;
  kill(std::stoi(run.lines()[0]), SIGKILL);
  EXPECT_FALSE(run.timed_out) << "the streams stayed open after the program ended";
  EXPECT_EQ(run.status, 0) << run.how_it_ended();
}

TEST(ProgramRun, ARunningProgramIsReadWhileItRunsAndEndsByTheSignalSent) {
  // Ignored here, as a shell started in the background leaves SIGINT: the
  // program gets it at its default action all the same.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGINT, &ignore, &before), 0);
  RunningProgram running({.arguments = {"sh", "-c", "echo ready >&2; exec sleep 600"}});
  sigaction(SIGINT, &before, nullptr);
  ASSERT_GT(running.pid(), 0);
  EXPECT_TRUE(eventually([&running] { return running.err_so_far() == "ready\n"; }));
  EXPECT_FALSE(running.ended());
  running.send(SIGINT);
  EXPECT_TRUE(eventually([&running] { return running.ended(); }));
  const ProgramOutcome run = running.finish();
  EXPECT_EQ(run.signal, SIGINT) << run.how_it_ended();
  EXPECT_EQ(run.err, "ready\n");
}

TEST(ProgramRun, AFileSizeLimitFailsTheWriteInsteadOfEndingTheProgram) {
  const Folder folder;
  const ProgramOutcome run =
      run_program({.arguments = {"sh", "-c", "head -c 100000 /dev/zero >big; echo $?"},
                   .folder = folder.path(),
                   .file_size_limit = 4096});
  EXPECT_EQ(run.status, 0) << run.how_it_ended();
  EXPECT_NE(run.last_line(), "0") << "the write past the limit failed";
  EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
  EXPECT_LE(fs::file_size(folder.path() / "big"), 4096u);
}

}  // namespace
