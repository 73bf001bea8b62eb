// labstore as the tests run it, never installed: the shipped program with
// parameters a test sets by the environment: LABSTORE_TEST_ONLY_MINIMUM_COST=1
// hashes at libsodium's minimum cost (and says so), and
// LABSTORE_TEST_ONLY_PROGRESS_AT_ONCE=1 shows the progress line from the start.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "host/labstore/commands.h"

namespace {

using Clock = std::chrono::steady_clock;

bool asked(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && std::string_view(value) == "1";
}

// Runs a second ahead after its first reading, the work's start, so that a
// test's short fill shows its line.
host::progress::ProgressClock clock_a_second_ahead() {
  return [read = false]() mutable {
    const Clock::time_point now = Clock::now();
    if (!read) {
      read = true;
      return now;
    }
    return now + std::chrono::seconds(1);
  };
}

}  // namespace

int main(int argc, char** argv) {
  labstore::Parameters parameters = labstore::parameters_from_environment();
  if (asked("LABSTORE_TEST_ONLY_MINIMUM_COST")) {
    std::fprintf(
        stderr,
        "labstore: LABSTORE_TEST_ONLY_MINIMUM_COST=1: hashing at libsodium's minimum cost, "
        "which is for tests only\n");
    parameters.hash_cost = host::store::HashCost::kTestMinimum;
  }
  if (asked("LABSTORE_TEST_ONLY_PROGRESS_AT_ONCE")) parameters.clock = clock_a_second_ahead();
  return labstore::run_labstore(labstore::Arguments(argv + 1, argv + argc), parameters);
}
