// The script runs with no shell of ours between: folder names are passed as
// they are, never quoted into a command line.
#include "cluster_script.h"

namespace pgtest {

test_support::ProgramOutcome run_cluster_script(const std::vector<std::string>& args) {
  test_support::Program script;
  script.arguments = {"sh", PG_THROWAWAY_SCRIPT};
  script.arguments.insert(script.arguments.end(), args.begin(), args.end());
  return test_support::run_program(script);
}

std::string said(const test_support::ProgramOutcome& run) {
  return run.failure + run.out + run.err;
}

std::string last_line(const std::string& output) {
  // For "a\nb\n\n", end is 2 and start is 1, which gives "b".
  size_t end = output.find_last_not_of('\n');
  if (end == std::string::npos) return "";
  const size_t start = output.rfind('\n', end);
  return output.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1) + 1);
}

}  // namespace pgtest
