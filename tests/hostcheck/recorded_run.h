// A run of some of the kit's checks in-process, its report read back.
#ifndef TESTS_HOSTCHECK_RECORDED_RUN_H
#define TESTS_HOSTCHECK_RECORDED_RUN_H

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "hostcheck/check_run.h"

namespace hostcheck_test {

struct RecordedRun {
  std::vector<std::string> failed_ids;
  int passed = 0;
  std::string report;
};

// Runs `checks` on a CheckRun that writes to a temporary file.
RecordedRun record_run(const std::function<void(hostcheck::CheckRun&)>& checks);

// How often `part` stands in `text`.
std::size_t occurrences(const std::string& text, const std::string& part);

}  // namespace hostcheck_test

#endif
