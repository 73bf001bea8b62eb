// Runs backend_probe through the tests' program runner.
#include "backend_probe.h"

#include "program_run.h"

namespace store_test {

// Builds one run of the probe and flattens its outcome into a single string: an empty uri is left
// out, since the probe decides by its argument count alone, and a failed run adds its ending and
// standard error.
std::string run_backend_probe(const std::string& probe, const std::string& database,
                              const std::string& uri, const std::string& library_folder) {
  test_support::Program run;
  run.arguments = {probe, database};
  if (!uri.empty()) run.arguments.push_back(uri);
  if (!library_folder.empty()) run.environment.set = {"LD_LIBRARY_PATH=" + library_folder};
  const test_support::ProgramOutcome probed = test_support::run_program(run);
  std::string output = probed.out;
  if (probed.status != 0) output += probed.how_it_ended() + ": " + probed.err;
  return output;
}

}  // namespace store_test
