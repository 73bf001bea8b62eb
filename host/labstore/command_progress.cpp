#include "host/labstore/command_progress.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string_view>

namespace labstore {
namespace {

using Clock = std::chrono::steady_clock;

// LABSTORE_TEST_ONLY_PROGRESS_AT_ONCE=1: the clock runs a second ahead after
// its first reading, the work's start, so a test's short fill shows its line.
host::progress::ProgressClock progress_clock() {
  const char* at_once = std::getenv("LABSTORE_TEST_ONLY_PROGRESS_AT_ONCE");
  if (at_once == nullptr || std::string_view(at_once) != "1") return Clock::now;
  return [read = false]() mutable {
    const Clock::time_point now = Clock::now();
    if (!read) {
      read = true;
      return now;
    }
    return now + std::chrono::seconds(1);
  };
}

}  // namespace

host::progress::ProgressChoice take_progress_options(std::vector<std::string_view>& arguments) {
  host::progress::ProgressChoice choice = host::progress::ProgressChoice::kGuess;
  std::erase_if(arguments, [&](std::string_view argument) {
    return host::progress::read_progress_option(argument, choice);
  });
  return choice;
}

CommandProgress::CommandProgress(host::progress::ProgressChoice choice) {
  if (!host::progress::shows_progress(choice, STDERR_FILENO)) return;
  display_.emplace(STDERR_FILENO);
  line_.emplace(*display_, progress_clock());
}

host::progress::WorkProgress& CommandProgress::work() {
  if (line_) return *line_;
  return host::progress::no_progress();
}

void CommandProgress::finish() {
  work().finish();
}

}  // namespace labstore
