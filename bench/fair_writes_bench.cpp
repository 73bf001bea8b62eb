// Write fairness under many terminals: N labdesk terminals choose samples back
// to back while an ordinary writer commits samples at a fixed rate on the same
// demo database; prints the writer's commits, failures, commit latency p50/p99
// and the WAL file's peak size. Run by run_fair_writes.sh.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "desk_load.h"
#include "labdesk_runs.h"
#include "sqlite_side.h"

namespace {

namespace fs = std::filesystem;

// Turns the command line into a load plan, builds a fresh demo database with a child process,
// hands the plan to run_load and prints the figures it returns. Arguments holds the defaults that
// parse overwrites, and main copies them into the plan. The database has to exist before the load
// starts, so a failed labstore run ends the program with status 1 and no figures. Bad arguments
// end it with status 2 before anything is created.
struct Arguments {
  std::string labdesk = LABDESK_PROGRAM;
  std::string labstore = LABSTORE_COMMAND;
  int terminals = 32;
  int rate = 500;
  int seconds = 10;
  int samples = 2000;
  std::string directory;  // "" = a new one in the temporary folder
};

// Options are read strictly as name and value pairs, and an unknown name is refused at once. atoi
// turns text that is not a number into 0, which the closing range checks then reject.
bool parse(int argc, char** argv, Arguments& arguments) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const char* value = argv[i + 1];
    if (name == "--labdesk") {
      arguments.labdesk = value;
    } else if (name == "--labstore") {
      arguments.labstore = value;
    } else if (name == "--terminals") {
      arguments.terminals = std::atoi(value);
    } else if (name == "--rate") {
      arguments.rate = std::atoi(value);
    } else if (name == "--seconds") {
      arguments.seconds = std::atoi(value);
    } else if (name == "--samples") {
      arguments.samples = std::atoi(value);
    } else if (name == "--dir") {
      arguments.directory = value;
    } else {
      return false;
    }
  }
  // An even argc means a last option without its value, which the loop skips: with "--rate 200
  // --seconds" argc is 4, the loop ends after the first pair, and this test refuses the line.
  return argc % 2 == 1 && arguments.terminals > 0 && arguments.rate > 0 && arguments.seconds > 0 &&
         arguments.samples >= 500;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  if (!parse(argc, argv, arguments)) {
    std::fprintf(stderr,
                 "usage: fair_writes_bench [--terminals N] [--rate COMMITS_PER_S] [--seconds S]\n"
                 "                         [--samples N] [--labdesk PATH] [--labstore PATH]"
                 " [--dir DIR]\n");
    return 2;
  }
  // On a disk by default: there every commit waits for its flush, as a
  // laboratory's server does.
  const fs::path directory =
      arguments.directory.empty()
          ? desk_runs::make_directory(fs::temp_directory_path(), "fair-writes")
          : fs::path(arguments.directory);
  // Passing an error_code keeps the filesystem calls from throwing; a directory that already
  // exists counts as no error.
  std::error_code error;
  fs::create_directories(directory, error);
  desk_load::LoadPlan plan;
  plan.labdesk = arguments.labdesk;
  const fs::path database = directory / "lab.db";
  plan.store = database.string();
  plan.side = desk_load::sqlite_side(database);
  plan.scratch = directory;
  plan.environment = desk_runs::child_environment(directory / "data");
  plan.terminals = arguments.terminals;
  plan.writer_rate = arguments.rate;
  // The writer's work is a fixed number of commits, not a time: the defaults give 500 * 10 = 5000.
  plan.writer_commits = arguments.rate * arguments.seconds;
  plan.seconds = arguments.seconds;
  // With a reused --dir, the database of an earlier run goes first; a missing file is no error
  // here.
  fs::remove(database, error);
  test_support::Program labstore;
  labstore.arguments = {arguments.labstore, "demo", plan.store, "--samples",
                        std::to_string(arguments.samples)};
  labstore.environment = plan.environment;
  labstore.time_limit = std::chrono::hours(1);  // a store of millions takes minutes to make
  const test_support::ProgramOutcome made = test_support::run_program(labstore);
  if (made.status != 0) {
    std::fprintf(stderr, "fair_writes_bench: cannot make the database: %s", made.err.c_str());
    return 1;
  }

  const desk_load::LoadFigures figures = desk_load::run_load(plan);
  // figures is const, so the latencies are copied to be sorted; back() is the maximum only in
  // ascending order, and an empty list prints 0.
  std::vector<double> sorted = figures.writer.latencies_ms;
  std::sort(sorted.begin(), sorted.end());
  std::printf(
      "terminals %d  rate %d/s  planned %d  commits %d  failures %d (locked %d)  p50 %.2f ms  "
      "p99 %.2f ms  max %.2f ms  wal peak %.1f MiB  writer %.1f s  terminal runs %d (failed %d, "
      "stderr %d, locked %d, not remembered %d)\n",
      plan.terminals, plan.writer_rate, plan.writer_commits, figures.writer.commits,
      figures.writer.failures, figures.writer.locked, desk_load::percentile(sorted, 0.50),
      desk_load::percentile(sorted, 0.99), sorted.empty() ? 0.0 : sorted.back(),
      static_cast<double>(figures.journal_peak_bytes.value_or(0)) / (1024.0 * 1024.0),
      figures.writer_seconds, figures.terminals.runs, figures.terminals.failed,
      figures.terminals.said_anything, figures.terminals.locked, figures.terminals.not_remembered);
  if (!figures.writer.first_error.empty()) {
    std::printf("  writer's first failure: %s\n", figures.writer.first_error.c_str());
  }
  if (!figures.terminals.first_failure.empty()) {
    std::printf("  the first terminal run that failed or said anything: %s",
                figures.terminals.first_failure.c_str());
  }
  // Only a directory made by this run is deleted; one given with --dir stays, with its database,
  // for inspection. Failed commits or terminal runs leave the exit status at 0 and show only in
  // the printed figures.
  if (arguments.directory.empty()) fs::remove_all(directory, error);
  return 0;
}
