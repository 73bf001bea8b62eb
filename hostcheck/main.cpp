// lablookup-hostcheck: checks a host's libraries against the lookups'
// contract tables (hostcheck.h), or lists those tables and the test store.
#include <cstdio>
#include <string_view>
#include <vector>

#include "hostcheck/command_line.h"
#include "hostcheck/hostcheck.h"
#include "hostcheck/listings.h"

namespace {

// What the action wrote on standard output, flushed and checked once: a
// write that failed (a full disk) sets the stream's error flag, and a
// report or listing cut short must not leave exit 0 behind it.
int after_output(int status) {
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return status;
  // Nothing more is left to do when standard error fails too.
  (void)std::fputs("lablookup-hostcheck: standard output could not be written\n", stderr);
  return status == 0 ? 1 : status;
}

// The action's output; its write errors are after_output's to find.
int run_action(const hostcheck::CommandLine& line) {
  switch (line.action) {
    case hostcheck::Action::kHelp:
      (void)std::fputs(hostcheck::usage_text().c_str(), stdout);
      return 0;
    case hostcheck::Action::kVersion:
      (void)std::printf("lablookup-hostcheck %s\n", LABLOOKUP_HOSTCHECK_VERSION);
      return 0;
    case hostcheck::Action::kList:
      (void)std::fputs(hostcheck::listing(hostcheck::contract_tables(), line.markdown).c_str(),
                       stdout);
      return 0;
    case hostcheck::Action::kListStore:
      (void)std::fputs(hostcheck::listing(hostcheck::test_store_tables(), line.markdown).c_str(),
                       stdout);
      return 0;
    case hostcheck::Action::kBadArguments:
      // Nothing more is left to do when standard error fails.
      (void)std::fprintf(stderr, "lablookup-hostcheck: %s\n", line.error.c_str());
      return 2;
    case hostcheck::Action::kRun:
      break;
  }
  return hostcheck::run_hostcheck(line.options, stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  return after_output(run_action(hostcheck::read_command_line(arguments)));
}
