// The conformance kit as a library, for a host's own CI: run the checks
// against the host's libraries and print the report, as lablookup-hostcheck
// does.
#ifndef HOSTCHECK_HOSTCHECK_H
#define HOSTCHECK_HOSTCHECK_H

#include <cstdio>
#include <string>
#include <vector>

#include "hostcheck/checks.h"

namespace hostcheck {

struct HostcheckOptions {
  // Loaded in order, each seeing the ones before it; none: the functions
  // are looked for in the running process.
  std::vector<std::string> libraries;
  // Where the keys of the screen's runs come from; with none, the run
  // checks fail unrun rather than wait for ever.
  ScreenKeys screen_keys = ScreenKeys::kNone;
  // The hostapi header names to check ("sample_store", "text_screen");
  // none: every one.
  std::vector<std::string> only;
};

// Prints one line a check, then `N passed, M failed`, to `out`. Answers the
// exit status: 0 when every check passed, 1 otherwise (a library that would
// not load, a function the host lacks, a promise broken). Whether `out`
// took the report (fflush, ferror) is the caller's to check, as the
// program does.
int run_hostcheck(const HostcheckOptions& options, std::FILE* out);

// The names --only accepts, in report order.
const std::vector<std::string>& checked_libraries();

}  // namespace hostcheck

#endif
