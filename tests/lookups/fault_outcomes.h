// A lookup's exact outcome under each injected fault: the host calls of the
// run without faults, in order, each with what the lookup returns and
// remembers when that call fails once, and when every call from it on fails.
#ifndef TESTS_LOOKUPS_FAULT_OUTCOMES_H
#define TESTS_LOOKUPS_FAULT_OUTCOMES_H

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "fixture/host_calls.h"

namespace lookup_test {

struct Outcome {
  uint32_t chosen = 0;
  std::map<std::string, std::string> remembered;  // the settings written
};

struct FaultRow {
  std::string operation;
  Outcome once;
  Outcome from_then_on;
};

// The outcome a sweep run must have: the row of its first injected fault, or
// `clean` for the run that met none, whose calls must be the rows' calls.
inline Outcome expected_outcome(const std::vector<FaultRow>& rows, const Outcome& clean,
                                const fixture::HostCalls& calls, const std::string& run) {
  if (calls.injected_calls().empty()) {
    std::vector<std::string> scripted;
    for (const FaultRow& row : rows) scripted.push_back(row.operation);
    EXPECT_EQ(calls.log(), scripted) << run << ": the calls of the run without faults";
    return clean;
  }
  const fixture::HostCalls::InjectedCall& first = calls.injected_calls().front();
  int seen = 0;
  for (const FaultRow& row : rows) {
    if (row.operation == first.operation && ++seen == first.nth) {
      const bool persistent = run.starts_with("every call from");
      return persistent ? row.from_then_on : row.once;
    }
  }
  ADD_FAILURE() << run << ": " << first.operation << " call " << first.nth
                << " is not in the table";
  return {};
}

}  // namespace lookup_test

#endif
