// Terminals choosing samples back to back, with or without an ordinary writer
// committing at a fixed pace on the same host store, and the store's journal
// watched: the load the multi-terminal tests assert on and the concurrency
// benchmarks measure. Nothing here knows how the store keeps its files: what
// is particular to one kind of store comes in a StoreSide (sqlite_side.h).
#ifndef TESTS_HOST_LABDESK_DESK_LOAD_H
#define TESTS_HOST_LABDESK_DESK_LOAD_H

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "program_run.h"

namespace desk_load {

// Commits the writer's samples, one transaction each.
class SampleWriter {
 public:
  virtual ~SampleWriter() = default;
  // "" when sample `number` (counted from 0) was committed, else why not.
  virtual std::string commit(int number) = 0;
};

// What the load needs of one kind of store besides what the terminals' --db
// names.
struct StoreSide {
  // Opened in the writer's own process, after the fork.
  std::function<std::unique_ptr<SampleWriter>()> open_writer;
  // The size of the store's journal now, watched while the load runs; empty
  // (or answering nothing) when the store has none worth watching.
  std::function<std::optional<std::uintmax_t>()> journal_bytes;
};

struct LoadPlan {
  std::string labdesk;                    // the program each terminal runs
  std::string store;                      // what each terminal's --db says
  StoreSide side;                         // of that store
  std::filesystem::path scratch;          // where the runs keep their files
  test_support::Environment environment;  // of every run
  int terminals = 32;
  unsigned first_context = 0x7E570000;  // terminal t works in first_context + t
  // When not empty, terminal t's first run starts its list at
  // first_texts[t % size] (--text) instead of at its remembered choice.
  std::vector<std::string> first_texts;
  bool with_writer = true;
  int writer_rate = 200;     // the writer's commits per second
  int writer_commits = 600;  // with a writer, the terminals choose until it is done
  double seconds = 0;        // > 0: the load stops then (the writer, done or not)
};

// The writer's side: each commit is one sample with its procedures in one
// transaction that waits for the lock as any program does.
struct WriterFigures {
  int commits = 0;
  int failures = 0;
  int locked = 0;                    // failures that said "database is locked"
  std::vector<double> latencies_ms;  // of each commit, begin to commit, in order
  std::string first_error;
};

struct TerminalFigures {
  int runs = 0;
  int failed = 0;          // exit status not 0, or no "result N" line
  int said_anything = 0;   // runs with anything on standard error
  int locked = 0;          // ... of which said "database is locked"
  int not_remembered = 0;  // ... of which said the choice was not remembered
  // Runs that began while the load was on (every terminal at work, writer
  // not done), and their times, each from the program's start to its exit.
  int measured_runs = 0;
  std::vector<double> run_ms;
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
  std::vector<LastChoice> last_choices;              // one per terminal
  std::optional<std::uintmax_t> journal_peak_bytes;  // while the load was on
  std::optional<std::uintmax_t> journal_end_bytes;   // when the load stopped
  double writer_seconds = 0;                         // from the writer's first commit to its last
  double load_seconds = 0;                           // from every terminal at work to the stop
};

// The inserted samples' IDs start with this: after every demo sample in the
// sample lookup's order, so that the terminals' lists are not disturbed.
inline constexpr char kWriterIdPrefix[] = "W";

// Runs the load: forks the writer first (before any thread), starts the
// terminals and the journal watch, lets the writer go once every terminal is
// at work, and stops the terminals once it is done (without a writer: once
// plan.seconds have passed).
LoadFigures run_load(const LoadPlan& plan);

// The nearest-rank percentile of `sorted`; 0 when it is empty.
double percentile(const std::vector<double>& sorted, double fraction);

}  // namespace desk_load

#endif
