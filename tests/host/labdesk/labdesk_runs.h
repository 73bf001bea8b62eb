// What runs of the built labdesk and labstore as separate processes, the
// way terminals run them, share: a folder for their files and an
// environment that names no database of the caller's.
#ifndef TESTS_HOST_LABDESK_LABDESK_RUNS_H
#define TESTS_HOST_LABDESK_LABDESK_RUNS_H

#include <filesystem>
#include <string>

#include "program_run.h"

namespace desk_runs {

// Where multi-process runs keep their files: memory, where the system offers
// it. On a disk every commit waits for a flush, and its time becomes the
// disk's.
std::filesystem::path scratch_base();

// A new directory in `base`, named from `prefix`; empty when it cannot be
// made.
std::filesystem::path make_directory(const std::filesystem::path& base, const std::string& prefix);

// The caller's environment without the host's variables, with a data
// directory of its own, so that no run finds a database by itself.
test_support::Environment child_environment(const std::filesystem::path& data_home);

// Upper-case hexadecimal, as contexts and remembered values are written.
std::string hex(unsigned value);

}  // namespace desk_runs

#endif
