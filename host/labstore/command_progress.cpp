// The progress line of labstore's long commands on standard error, and the
// options that choose whether it shows.
#include "host/labstore/command_progress.h"

#include <unistd.h>

#include <string_view>
#include <utility>

namespace labstore {

host::progress::ProgressChoice take_progress_options(std::vector<std::string_view>& arguments) {
  host::progress::ProgressChoice choice = host::progress::ProgressChoice::kGuess;
  std::erase_if(arguments, [&](std::string_view argument) {
    return host::progress::read_progress_option(argument, choice);
  });
  return choice;
}

CommandProgress::CommandProgress(host::progress::ProgressChoice choice,
                                 host::progress::ProgressClock clock) {
  if (!host::progress::shows_progress(choice, STDERR_FILENO)) return;
  display_.emplace(STDERR_FILENO);
  line_.emplace(*display_, std::move(clock));
}

host::progress::WorkProgress& CommandProgress::work() {
  if (line_) return *line_;
  return host::progress::no_progress();
}

void CommandProgress::finish() {
  work().finish();
}

}  // namespace labstore
