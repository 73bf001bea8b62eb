// The terminals, the paced writer (a forked child) and the WAL watch of one
// load run, and the figures each leaves.
#include "desk_load.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "host/store/database.h"
#include "labdesk_runs.h"

namespace desk_load {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kProceduresPerSample = 3;
constexpr std::int64_t kFirstWriterUnique = 100000000;
constexpr std::int64_t kWriterPatient = 1;  // every demo database has patient 1
constexpr auto kWalPoll = std::chrono::milliseconds(2);

// One sample with its procedures, in one immediate transaction.
class SampleWriter {
 public:
  explicit SampleWriter(const fs::path& database) {
    if (sqlite3_open_v2(database.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      error_ = sqlite3_errmsg(db_);
      return;
    }
    sqlite3_busy_timeout(db_, host::store::kBusyTimeoutMilliseconds);
    prepare(sample_,
            "INSERT INTO sample (unique_id, sample_id, patient_unique, sample_date, state)"
            " VALUES (?1, ?2, ?3, 20260101, 0)");
    prepare(procedure_,
            "INSERT INTO sample_proc (sample_unique, position, procno, status)"
            " VALUES (?1, ?2, ?3, 0)");
  }
  ~SampleWriter() {
    sqlite3_finalize(sample_);
    sqlite3_finalize(procedure_);
    sqlite3_close(db_);
  }
  SampleWriter(const SampleWriter&) = delete;
  SampleWriter& operator=(const SampleWriter&) = delete;

  const std::string& error() const { return error_; }

  // "" when the sample `number` was committed, else why not.
  std::string commit(int number) {
    if (!error_.empty()) return error_;
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
      return sqlite3_errmsg(db_);
    }
    const std::int64_t unique = kFirstWriterUnique + number;
    char id[24];
    std::snprintf(id, sizeof id, "%s%09d", kWriterIdPrefix, number);
    bool done = step(sample_, {unique, 0, kWriterPatient}, id);
    for (int position = 1; done && position <= kProceduresPerSample; ++position) {
      done = step(procedure_, {unique, position, 100 + position}, nullptr);
    }
    std::string failure = done ? "" : sqlite3_errmsg(db_);
    if (done && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      failure = sqlite3_errmsg(db_);
    }
    if (!failure.empty()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return failure;
  }

 private:
  void prepare(sqlite3_stmt*& statement, const char* sql) {
    if (error_.empty() && sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
      error_ = sqlite3_errmsg(db_);
    }
  }
  // Binds the three numbers to 1..3 (and `text`, when given, to 2) and steps.
  bool step(sqlite3_stmt* statement, std::array<std::int64_t, 3> numbers, const char* text) {
    for (int i = 0; i < 3; ++i) sqlite3_bind_int64(statement, i + 1, numbers[i]);
    if (text != nullptr) sqlite3_bind_text(statement, 2, text, -1, SQLITE_TRANSIENT);
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    return done;
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* sample_ = nullptr;
  sqlite3_stmt* procedure_ = nullptr;
  std::string error_;
};

// The writer child: commits on its schedule once told to go, and writes one
// line per commit to `report` ("ok MS" or "fail WHY"), after a first line
// with its seconds from first to last.
int run_writer(const LoadPlan& plan, int go_pipe, const fs::path& report) {
  SampleWriter writer(plan.database);
  char signal = 0;
  if (read(go_pipe, &signal, 1) != 1) return 1;
  std::vector<std::string> lines;
  const auto start = Clock::now();
  const auto period = std::chrono::duration<double>(1.0 / plan.writer_rate);
  const auto deadline = start + std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::duration<double>(plan.writer_seconds));
  for (int number = 0; number < plan.writer_commits; ++number) {
    std::this_thread::sleep_until(start +
                                  std::chrono::duration_cast<Clock::duration>(period * number));
    if (plan.writer_seconds > 0 && Clock::now() >= deadline) break;
    const auto begun = Clock::now();
    const std::string failure = writer.commit(number);
    const std::chrono::duration<double, std::milli> took = Clock::now() - begun;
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
  std::getline(in, line);
  while (std::getline(in, line)) {
    if (line.starts_with("ok ")) {
      ++figures.commits;
      figures.latencies_ms.push_back(std::stod(line.substr(3)));
      continue;
    }
    ++figures.failures;
    if (line.find("database is locked") != std::string::npos) ++figures.locked;
    if (figures.first_error.empty()) figures.first_error = line;
  }
  return figures;
}

// One terminal choosing again and again until told to stop: Down from the
// remembered sample, then Enter.
void run_terminal(const LoadPlan& plan, int number, const std::atomic<bool>& stop,
                  std::atomic<int>& runs_started, TerminalFigures& figures, LastChoice& last) {
  const std::string context = desk_runs::hex(plan.first_context + static_cast<unsigned>(number));
  last.context = context;
  const fs::path out = plan.scratch / ("out-" + context);
  const fs::path err = plan.scratch / ("err-" + context);
  while (!stop.load()) {
    ++runs_started;
    const desk_runs::Outcome run =
        desk_runs::run_program({plan.labdesk, "lookup", "sample", "--db", plan.database.string(),
                                "--context", context, "--tech", "", "--keys", "Down Enter"},
                               plan.environment, out, err);
    ++figures.runs;
    const bool chose = run.status == 0 && run.out.starts_with("result ") && run.out != "result 0\n";
    if (!chose) ++figures.failed;
    last.chosen = chose ? static_cast<unsigned>(std::stoul(run.out.substr(7))) : 0;
    last.quiet = run.err.empty();
    if (!run.err.empty()) {
      ++figures.said_anything;
      if (run.err.find("database is locked") != std::string::npos) ++figures.locked;
      if (run.err.find("not remembered") != std::string::npos) ++figures.not_remembered;
    }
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
  if (total.first_failure.empty()) total.first_failure = one.first_failure;
}

}  // namespace

LoadFigures run_load(const LoadPlan& plan) {
  LoadFigures figures;
  const fs::path report = plan.scratch / "writer-report.txt";
  // Forked while this process has no thread of the load yet.
  int ends[2];
  if (pipe(ends) != 0) {
    figures.writer.first_error = "cannot make a pipe";
    return figures;
  }
  const pid_t writer = fork();
  if (writer == 0) {
    close(ends[1]);
    _exit(run_writer(plan, ends[0], report));
  }
  close(ends[0]);
  if (writer < 0) {
    close(ends[1]);
    figures.writer.first_error = "cannot fork the writer";
    return figures;
  }

  std::atomic<bool> stop{false};
  std::atomic<std::uintmax_t> wal_peak{0};
  std::thread wal_watch([&] {
    const fs::path wal = plan.database.string() + "-wal";
    while (!stop.load()) {
      std::error_code missing;
      const std::uintmax_t size = fs::file_size(wal, missing);
      if (!missing && size > wal_peak.load()) wal_peak = size;
      std::this_thread::sleep_for(kWalPoll);
    }
  });
  std::atomic<int> runs_started{0};
  std::vector<TerminalFigures> each(static_cast<std::size_t>(plan.terminals));
  figures.last_choices.resize(each.size());
  std::vector<std::thread> terminals;
  for (int t = 0; t < plan.terminals; ++t) {
    terminals.emplace_back([&, t] {
      const auto at = static_cast<std::size_t>(t);
      run_terminal(plan, t, stop, runs_started, each[at], figures.last_choices[at]);
    });
  }
  // The writer goes once every terminal is at work.
  while (runs_started.load() < plan.terminals) std::this_thread::sleep_for(kWalPoll);
  const char signal = 'g';
  const bool told = write(ends[1], &signal, 1) == 1;
  close(ends[1]);
  int status = 0;
  waitpid(writer, &status, 0);
  stop = true;
  for (std::thread& terminal : terminals) terminal.join();
  wal_watch.join();

  figures.writer = read_writer_report(report, figures.seconds);
  if (!told || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    if (figures.writer.first_error.empty()) figures.writer.first_error = "the writer failed";
  }
  for (const TerminalFigures& one : each) add(figures.terminals, one);
  figures.wal_peak_bytes = wal_peak.load();
  return figures;
}

}  // namespace desk_load
