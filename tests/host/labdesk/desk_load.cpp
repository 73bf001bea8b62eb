// The terminals, the paced writer (a forked child) and the journal watch of
// one load run, and the figures each leaves.
#include "desk_load.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "labdesk_runs.h"

namespace desk_load {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

// Puts one load on a store and gathers the figures. run_load forks a child that commits through
// the plan's writer, then starts a thread per terminal, which runs the labdesk program over and
// over, and a thread that samples the journal's size. The child shares no memory with its parent
// after the fork, so its start comes as one byte over a pipe and its results return in a report
// file. The threads share LoadState's atomics, and each terminal thread fills its own slot, summed
// only after the joins.
constexpr auto kJournalPoll = std::chrono::milliseconds(2);

Clock::duration seconds_of(double seconds) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// The writer child: commits on its schedule once told to go, and writes one
// line per commit to `report` ("ok MS" or "fail WHY"), after a first line
// with its seconds from first to last.
int run_writer(const LoadPlan& plan, int go_pipe, const fs::path& report) {
  // Opened before the wait for the go byte, so the cost of opening falls outside the timed
  // commits.
  const std::unique_ptr<SampleWriter> writer = plan.side.open_writer();
  char signal = 0;
  // Blocks until the parent writes its byte. If the parent goes away without writing, the read
  // returns 0 and the child ends with status 1 and no report.
  if (read(go_pipe, &signal, 1) != 1) return 1;
  std::vector<std::string> lines;
  const auto start = Clock::now();
  const auto period = std::chrono::duration<double>(1.0 / plan.writer_rate);
  const auto deadline = start + seconds_of(plan.seconds);
  for (int number = 0; number < plan.writer_commits; ++number) {
    // Each commit is due at a multiple of the period from `start`, not from the commit before, so
    // delays do not add up. At 200 a second the period is 5 ms and commit 3 is due at 15 ms; if
    // commit 2 ends at 17 ms, commit 3 begins at once.
    std::this_thread::sleep_until(start +
                                  std::chrono::duration_cast<Clock::duration>(period * number));
    // With seconds at 0 the deadline equals `start`, hence the first test. A commit already begun
    // is never cut short.
    if (plan.seconds > 0 && Clock::now() >= deadline) break;
    const auto begun = Clock::now();
    const std::string failure = writer->commit(number);
    const Milliseconds took = Clock::now() - begun;
    // Kept in memory until the loop ends, so that writing the report does not disturb the pace.
    lines.push_back(failure.empty() ? "ok " + std::to_string(took.count()) : "fail " + failure);
  }
  const std::chrono::duration<double> seconds = Clock::now() - start;
  std::ofstream out(report);
  out << seconds.count() << "\n";
  for (const std::string& line : lines) out << line << "\n";
  return out ? 0 : 1;
}

WriterFigures read_writer_report(const fs::path& report, double& seconds) {
  WriterFigures figures;
  std::ifstream in(report);
  if (!(in >> seconds)) {
    figures.first_error = "the writer left no report";
    return figures;
  }
  std::string line;
  // Takes the rest of the seconds line; without it the loop would read an empty line and count it
  // as a failure.
  std::getline(in, line);
  while (std::getline(in, line)) {
    if (line.starts_with("ok ")) {
      ++figures.commits;
      // Only successful commits leave a latency: "ok 4.125000" gives 4.125.
      figures.latencies_ms.push_back(std::stod(line.substr(3)));
      continue;
    }
    ++figures.failures;
    if (line.find("database is locked") != std::string::npos) ++figures.locked;
    if (figures.first_error.empty()) figures.first_error = line;
  }
  return figures;
}

// Whether the load is on: every terminal at work (`measuring`), not yet
// told to stop.
struct LoadState {
  std::atomic<bool> measuring{false};
  std::atomic<bool> stop{false};
  std::atomic<int> runs_started{0};
};

// One terminal choosing again and again until told to stop: Down from the
// remembered sample (or, first, from its starting text), then Enter.
void run_terminal(const LoadPlan& plan, int number, LoadState& state, TerminalFigures& figures,
                  LastChoice& last) {
  const std::string context = desk_runs::hex(plan.first_context + static_cast<unsigned>(number));
  last.context = context;
  const std::vector<std::string> again = {plan.labdesk, "lookup",    "sample",    "--db",
                                          plan.store,   "--context", context,     "--tech",
                                          "",           "--keys",    "Down Enter"};
  std::vector<std::string> first = again;
  if (!plan.first_texts.empty()) {
    // Texts are shared out in turn: with three of them, terminal 4 starts from text 1. Only
    // `first` gets --text, so later runs start from the remembered choice.
    const auto at = static_cast<std::size_t>(number) % plan.first_texts.size();
    first.insert(first.end(), {"--text", plan.first_texts[at]});
  }
  for (bool first_run = true; !state.stop.load(); first_run = false) {
    // Read before the program starts, so a run begun before the load was on stays unmeasured even
    // if it ends during it.
    const bool measured = state.measuring.load();
    ++state.runs_started;
    const auto begun = Clock::now();
    test_support::Program labdesk;
    labdesk.arguments = first_run ? first : again;
    labdesk.environment = plan.environment;
    const test_support::ProgramOutcome run = test_support::run_program(labdesk);
    const Milliseconds took = Clock::now() - begun;
    ++figures.runs;
    if (measured) {
      ++figures.measured_runs;
      figures.run_ms.push_back(took.count());
    }
    // "result 0" means nothing was chosen and counts as failed. From "result 17" the number is
    // read after the seven characters of "result ".
    const bool chose = run.status == 0 && run.out.starts_with("result ") && run.out != "result 0\n";
    if (!chose) ++figures.failed;
    last.chosen = chose ? static_cast<unsigned>(std::stoul(run.out.substr(7))) : 0;
    last.quiet = run.err.empty();
    if (!run.err.empty()) {
      ++figures.said_anything;
      if (run.err.find("database is locked") != std::string::npos) ++figures.locked;
      if (run.err.find("not remembered") != std::string::npos) ++figures.not_remembered;
    }
    // Wider than `failed`: a run that chose a sample but wrote to standard error is kept here too.
    if ((!chose || !run.err.empty()) && figures.first_failure.empty()) {
      figures.first_failure = "context " + context + ": exit " + std::to_string(run.status) +
                              ", out: " + run.out + "err: " + run.err;
    }
  }
}

void add(TerminalFigures& total, const TerminalFigures& one) {
  total.runs += one.runs;
  total.failed += one.failed;
  total.said_anything += one.said_anything;
  total.locked += one.locked;
  total.not_remembered += one.not_remembered;
  total.measured_runs += one.measured_runs;
  // Joined terminal by terminal, so the times are not in order and must be sorted before
  // percentile() takes them.
  total.run_ms.insert(total.run_ms.end(), one.run_ms.begin(), one.run_ms.end());
  if (total.first_failure.empty()) total.first_failure = one.first_failure;
}

std::optional<std::uintmax_t> journal_now(const StoreSide& side) {
  // Calling an empty std::function would throw. The watch thread and run_load can both be in here
  // at once, so journal_bytes must bear concurrent calls.
  return side.journal_bytes ? side.journal_bytes() : std::nullopt;
}

}  // namespace

LoadFigures run_load(const LoadPlan& plan) {
  LoadFigures figures;
  const fs::path report = plan.scratch / "writer-report.txt";
  // Forked while this process has no thread of the load yet.
  int ends[2] = {-1, -1};
  pid_t writer = -1;
  if (plan.with_writer) {
    if (pipe(ends) != 0) {
      figures.writer.first_error = "cannot make a pipe";
      return figures;
    }
    writer = fork();
    if (writer == 0) {
      close(ends[1]);
      // _exit skips the exit handlers and stdio buffers inherited from the parent. run_writer has
      // returned by then, so its report and writer are already closed.
      _exit(run_writer(plan, ends[0], report));
    }
    close(ends[0]);
    if (writer < 0) {
      close(ends[1]);
      figures.writer.first_error = "cannot fork the writer";
      return figures;
    }
  }

  LoadState state;
  std::atomic<std::uintmax_t> journal_peak{0};
  // Tells a journal of size 0 from none seen at all, which leaves the peak empty.
  std::atomic<bool> journal_seen{false};
  std::thread journal_watch([&] {
    while (!state.stop.load()) {
      if (const auto size = journal_now(plan.side)) {
        journal_seen = true;
        if (*size > journal_peak.load()) journal_peak = *size;
      }
      std::this_thread::sleep_for(kJournalPoll);
    }
  });
  // Sized before any thread starts: the threads hold references into both vectors, which must not
  // be resized until the joins.
  std::vector<TerminalFigures> each(static_cast<std::size_t>(plan.terminals));
  figures.last_choices.resize(each.size());
  std::vector<std::thread> terminals;
  for (int t = 0; t < plan.terminals; ++t) {
    terminals.emplace_back([&, t] {
      const auto at = static_cast<std::size_t>(t);
      run_terminal(plan, t, state, each[at], figures.last_choices[at]);
    });
  }
  // The load is on (and the writer goes) once every terminal is at work.
  while (state.runs_started.load() < plan.terminals) std::this_thread::sleep_for(kJournalPoll);
  state.measuring = true;
  const auto on = Clock::now();
  bool told = true;
  int status = 0;
  if (plan.with_writer) {
    const char signal = 'g';
    told = write(ends[1], &signal, 1) == 1;
    close(ends[1]);
    waitpid(writer, &status, 0);
  } else {
    std::this_thread::sleep_for(seconds_of(plan.seconds));
  }
  // Taken before `stop` is set, while the terminals are still choosing.
  figures.journal_end_bytes = journal_now(plan.side);
  state.stop = true;
  figures.load_seconds = std::chrono::duration<double>(Clock::now() - on).count();
  // `stop` is looked at only between runs, so a join may wait for a program to finish;
  // load_seconds is already taken and leaves that out.
  for (std::thread& terminal : terminals) terminal.join();
  journal_watch.join();

  if (plan.with_writer) {
    figures.writer = read_writer_report(report, figures.writer_seconds);
    if (!told || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      // A commit's own error, if there was one, says more and is kept.
      if (figures.writer.first_error.empty()) figures.writer.first_error = "the writer failed";
    }
  }
  for (const TerminalFigures& one : each) add(figures.terminals, one);
  if (journal_seen.load()) figures.journal_peak_bytes = journal_peak.load();
  return figures;
}

double percentile(const std::vector<double>& sorted, double fraction) {
  if (sorted.empty()) return 0;
  // Adding 0.5 and truncating rounds to the nearest rank, counted from 1: the 0.5 percentile of
  // five values gives rank 3, index 2. The clamp keeps fraction 0 on the first value. `sorted`
  // must be ascending.
  const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size()) + 0.5);
  return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace desk_load
