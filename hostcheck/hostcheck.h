// The conformance kit as a library, for a host's own CI: run the checks
// against the host's libraries and print the report, as lablookup-hostcheck
// does.
#ifndef HOSTCHECK_HOSTCHECK_H
#define HOSTCHECK_HOSTCHECK_H

#include <cstdio>
#include <string>
#include <vector>

namespace hostcheck {

struct HostcheckOptions {
  // Loaded in order, each seeing the ones before it; none: the functions
  // are looked for in the running process.
  std::vector<std::string> libraries;
  // The screen's key checks press real keys on a terminal the kit runs on,
  // rather than feed the key codes to the library.
  bool press_keys = false;
  // The hostapi header names to check ("sample_store", "text_screen");
  // none: every one.
  std::vector<std::string> only;
};

// Prints one line a check, then `N passed, M failed`, to `out`. Answers the
// exit status: 0 when every check passed, 1 otherwise (a library that would
// not load, a function the host lacks, a promise broken).
int run_hostcheck(const HostcheckOptions& options, std::FILE* out);

// The names --only accepts, in report order.
const std::vector<std::string>& checked_libraries();

}  // namespace hostcheck

#endif
