// lablookup-hostcheck: checks a host's libraries against the lookups'
// contract tables (hostcheck.h), or lists those tables and the test store.
#include <cstdio>
#include <string_view>
#include <vector>

#include "hostcheck/command_line.h"
#include "hostcheck/hostcheck.h"
#include "hostcheck/listings.h"

// Turns the arguments into one action and carries it out: the text actions print to standard
// output and answer 0, bad arguments go to standard error and answer 2, and a run hands its
// options to run_hostcheck, whose 0 or 1 becomes the exit status.
int main(int argc, char** argv) {
  // The views point into argv without copying. The range needs argc to be at least 1.
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const hostcheck::CommandLine line = hostcheck::read_command_line(arguments);
  switch (line.action) {
    case hostcheck::Action::kHelp:
      std::fputs(hostcheck::usage_text().c_str(), stdout);
      return 0;
    case hostcheck::Action::kVersion:
      std::printf("lablookup-hostcheck %s\n", LABLOOKUP_HOSTCHECK_VERSION);
      return 0;
    case hostcheck::Action::kList:
      std::fputs(hostcheck::listing(hostcheck::contract_tables(), line.markdown).c_str(), stdout);
      return 0;
    case hostcheck::Action::kListStore:
      std::fputs(hostcheck::listing(hostcheck::test_store_tables(), line.markdown).c_str(), stdout);
      return 0;
    case hostcheck::Action::kBadArguments:
      std::fprintf(stderr, "lablookup-hostcheck: %s\n", line.error.c_str());
      // Kept apart from 1, which a run answers when a check fails.
      return 2;
    case hostcheck::Action::kRun:
      break;
  }
  const int status = hostcheck::run_hostcheck(line.options, stdout);
  std::fflush(stdout);
  return status;
}
