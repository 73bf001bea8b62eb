// Runs scripts/pg-throwaway, which starts, stops and finds the throwaway
// PostgreSQL clusters: one place knows how a cluster is made.
#ifndef TESTS_PGTEST_CLUSTER_SCRIPT_H
#define TESTS_PGTEST_CLUSTER_SCRIPT_H

#include <string>
#include <vector>

#include "program_run.h"

namespace pgtest {

// What the script's exit codes mean to a test.
inline constexpr int kScriptDone = 0;
inline constexpr int kScriptNoServer = 77;

// Runs `sh pg-throwaway ARGS...` and waits for it.
test_support::ProgramOutcome run_cluster_script(const std::vector<std::string>& args);

// What the script said, on standard output and then on standard error.
std::string said(const test_support::ProgramOutcome& run);

// The last non-empty line of a script's output (start prints its URI last).
std::string last_line(const std::string& output);

}  // namespace pgtest

#endif
