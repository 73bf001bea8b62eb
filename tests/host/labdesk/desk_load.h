// Terminals choosing samples back to back while an ordinary writer commits at
// a fixed pace on the same host database, with the WAL file watched: the load
// the multi-terminal test asserts on and the write-fairness benchmark measures.
#ifndef TESTS_HOST_LABDESK_DESK_LOAD_H
#define TESTS_HOST_LABDESK_DESK_LOAD_H

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace desk_load {

struct LoadPlan {
  std::string labdesk;                   // the program each terminal runs
  std::filesystem::path database;        // a demo database
  std::filesystem::path scratch;         // where the runs keep their files
  std::vector<std::string> environment;  // of every run
  int terminals = 32;
  unsigned first_context = 0x7E570000;  // terminal t works in first_context + t
  int writer_rate = 200;                // the writer's commits per second
  int writer_commits = 600;             // the terminals choose until they are done
  double writer_seconds = 0;            // > 0: the writer stops then, done or not
};

// The writer's side: each commit is one sample with its procedures, in one
// BEGIN IMMEDIATE ... COMMIT on a plain SQLite connection that waits for the
// lock as any program does, with the store's long timeout.
struct WriterFigures {
  int commits = 0;
  int failures = 0;
  int locked = 0;                    // failures that said "database is locked"
  std::vector<double> latencies_ms;  // of each commit, BEGIN to COMMIT, in order
  std::string first_error;
};

struct TerminalFigures {
  int runs = 0;
  int failed = 0;          // exit status not 0, or no "result N" line
  int said_anything = 0;   // runs with anything on standard error
  int locked = 0;          // ... of which said "database is locked"
  int not_remembered = 0;  // ... of which said the choice was not remembered
  std::string first_failure;
};

// A terminal's last run: what it chose, and whether it said anything.
struct LastChoice {
  std::string context;
  unsigned chosen = 0;
  bool quiet = false;
};

struct LoadFigures {
  WriterFigures writer;
  TerminalFigures terminals;
  std::vector<LastChoice> last_choices;  // one per terminal
  std::uintmax_t wal_peak_bytes = 0;
  double seconds = 0;  // from the writer's first commit to its last
};

// The inserted samples' IDs start with this: after every demo sample in the
// sample lookup's order, so that the terminals' lists are not disturbed.
inline constexpr char kWriterIdPrefix[] = "W";

// Runs the load: forks the writer first (before any thread), starts the
// terminals and the WAL watch, lets the writer go, and stops the terminals
// once it is done.
LoadFigures run_load(const LoadPlan& plan);

}  // namespace desk_load

#endif
