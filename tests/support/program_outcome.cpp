// What a finished program's outcome says, read the ways tests read it.
#include <signal.h>
#include <string.h>

#include "program_run.h"

namespace test_support {

// A newline ends a line rather than separating two: "a\n\nb\n" gives "a", "" and "b", and empty
// output gives no lines.
std::vector<std::string> ProgramOutcome::lines() const {
  std::vector<std::string> all;
  for (std::size_t start = 0; start < out.size();) {
    // Without a further newline, npos is cut to the size, so an unfinished last line counts too.
    const std::size_t end = std::min(out.find('\n', start), out.size());
    all.push_back(out.substr(start, end - start));
    start = end + 1;
  }
  return all;
}

std::string ProgramOutcome::last_line() const {
  const std::vector<std::string> all = lines();
  return all.empty() ? "" : all.back();
}

// The order matters: a program killed at its time limit also has a signal, SIGKILL, which would
// otherwise hide the reason.
std::string ProgramOutcome::how_it_ended() const {
  if (!failure.empty()) return "not started: " + failure;
  if (timed_out) return "killed at its time limit";
  if (signal != 0) {
    // Null for a number without a name; 9 gives "signal 9 (SIGKILL)".
    const char* name = sigabbrev_np(signal);
    return "signal " + std::to_string(signal) +
           (name != nullptr ? std::string(" (SIG") + name + ")" : "");
  }
  return "exit " + std::to_string(status);
}

std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> found;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find(' ', start), text.size());
    // Neighbouring spaces make an empty piece, which is dropped.
    if (end > start) found.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return found;
}

}  // namespace test_support
