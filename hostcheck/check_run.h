// The run's report: one line a check, then `N passed, M failed`.
//   pass  OPERATION SITUATION: expected EXPECTED; did: WHAT THE HOST DID
//   FAIL  OPERATION SITUATION: expected EXPECTED; did: WHAT THE HOST DID; so: IF NOT
// The OPERATION, SITUATION, EXPECTED and IF NOT come from the promise's row
// in hostapi/; the check says only what the host did.
#ifndef HOSTCHECK_CHECK_RUN_H
#define HOSTCHECK_CHECK_RUN_H

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "hostcheck/promises.h"

namespace hostcheck {

class CheckRun {
 public:
  explicit CheckRun(std::FILE* out) : out_(out) {}

  // The outcome of the promise `id`: kept or not, and what the host did
  // (host bytes shown escaped). Each promise is reported once a run.
  void report(std::string_view id, bool kept, std::string_view did);

  // Reports every promise not yet reported as failed, saying `why` (e.g. a
  // function the host lacks), so that no promise goes unchecked silently.
  void fail_unreported(std::string_view library, std::string_view why);

  // "N passed, M failed".
  void summary();

  int passed() const { return passed_; }
  int failed() const { return failed_; }
  const std::vector<std::string>& failed_ids() const { return failed_ids_; }

 private:
  std::FILE* out_;
  int passed_ = 0;
  int failed_ = 0;
  std::vector<std::string> reported_;
  std::vector<std::string> failed_ids_;
};

// The line report() prints, for the tests.
std::string check_line(const Promise& promise, bool kept, std::string_view did);

}  // namespace hostcheck

#endif
