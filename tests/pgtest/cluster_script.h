// Runs scripts/pg-throwaway, which starts, stops and finds the throwaway
// PostgreSQL clusters: one place knows how a cluster is made.
#ifndef TESTS_PGTEST_CLUSTER_SCRIPT_H
#define TESTS_PGTEST_CLUSTER_SCRIPT_H

#include <string>
#include <vector>

namespace pgtest {

// What the script's exit codes mean to a test.
inline constexpr int kScriptDone = 0;
inline constexpr int kScriptNoServer = 77;

struct ScriptRun {
  int status = -1;     // the exit code; -1 when it did not exit normally
  std::string output;  // its stdout and stderr, interleaved
};

// Runs `sh pg-throwaway ARGS...` and waits for it.
ScriptRun run_cluster_script(const std::vector<std::string>& args);

// The last non-empty line of a script's output (start prints its URI last).
std::string last_line(const std::string& output);

}  // namespace pgtest

#endif
