// Running the built labdesk and labstore as separate processes, the way a
// terminal runs them: each with its output in files and an environment that
// names no database of the caller's.
#ifndef TESTS_HOST_LABDESK_LABDESK_RUNS_H
#define TESTS_HOST_LABDESK_LABDESK_RUNS_H

#include <filesystem>
#include <string>
#include <vector>

namespace desk_runs {

struct Outcome {
  int status = -1;  // the exit code; -1 when it did not exit
  std::string out;
  std::string err;
};

// Where multi-process runs keep their files: memory, where the system offers
// it. On a disk every commit waits for a flush, and its time becomes the
// disk's.
std::filesystem::path scratch_base();

// A new directory in `base`, named from `prefix`; empty when it cannot be
// made.
std::filesystem::path make_directory(const std::filesystem::path& base, const std::string& prefix);

// The caller's environment without the host's variables, with a data
// directory of its own, so that no run finds a database by itself.
std::vector<std::string> child_environment(const std::filesystem::path& data_home);

// Runs `arguments` (the program first) with its output in the two files,
// which are then read into the outcome.
Outcome run_program(const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment, const std::filesystem::path& out,
                    const std::filesystem::path& err);

// Upper-case hexadecimal, as contexts and remembered values are written.
std::string hex(unsigned value);

}  // namespace desk_runs

#endif
