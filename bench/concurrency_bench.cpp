// Many terminals on one store, with and without a writer: for each N, N
// labdesk terminals choose samples back to back (each run one scripted
// lookup in a process of its own, each terminal in its own context) for a
// bounded time, once alone and once beside a writer committing at a fixed
// rate; every row runs on a fresh copy of the same store. --store may be
// given twice, an SQLite file and a database on a PostgreSQL server (its
// URI): each N then runs on both, one after the other. Prints one table
// (and, with --csv, the same as CSV) and the with-writer ÷ without ratios of
// each store and N, all from this one run. Run by run_concurrency_bench.sh.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "desk_load.h"
#include "labdesk_runs.h"
#include "row_store.h"

namespace {

namespace fs = std::filesystem;

struct Arguments {
  std::string labdesk = LABDESK_PROGRAM;
  std::vector<std::string> store_templates;  // the stores each N's rows copy
  std::vector<int> terminals = {8, 32, 128};
  int rate = 500;
  int seconds = 10;
  std::string directory;  // "" = a new one in the temporary folder
  std::string csv;        // "" = no CSV
};

std::vector<int> numbers_of(const std::string& list) {
  std::vector<int> numbers;
  std::istringstream in(list);
  for (std::string item; std::getline(in, item, ',');) numbers.push_back(std::atoi(item.c_str()));
  return numbers;
}

bool parse(int argc, char** argv, Arguments& arguments) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const char* value = argv[i + 1];
    if (name == "--labdesk") {
      arguments.labdesk = value;
    } else if (name == "--store") {
      arguments.store_templates.push_back(value);
    } else if (name == "--terminals") {
      arguments.terminals = numbers_of(value);
    } else if (name == "--rate") {
      arguments.rate = std::atoi(value);
    } else if (name == "--seconds") {
      arguments.seconds = std::atoi(value);
    } else if (name == "--dir") {
      arguments.directory = value;
    } else if (name == "--csv") {
      arguments.csv = value;
    } else {
      return false;
    }
  }
  const bool terminals_valid =
      !arguments.terminals.empty() &&
      std::ranges::all_of(arguments.terminals, [](int n) { return n > 0; });
  return argc % 2 == 1 && !arguments.store_templates.empty() && terminals_valid &&
         arguments.rate > 0 && arguments.seconds > 0;
}

// Where terminal t's first run starts its list: spread over the demo
// samples' years and numbers (IDs "S" YY NNNNNNN), so that the terminals read
// different parts of the store rather than all its end.
std::vector<std::string> spread_starts() {
  std::vector<std::string> texts;
  for (int tens = 0; tens < 10; ++tens) {
    for (int year = 19; year <= 26; ++year) {
      texts.push_back("S" + std::to_string(year) + "00" + std::to_string(tens));
    }
  }
  return texts;
}

// Which kind of store a template is: a postgresql:// URI, else a file.
bool on_server(const std::string& store_template) {
  return store_template.starts_with("postgresql://") || store_template.starts_with("postgres://");
}

struct Row {
  std::string backend;  // "sqlite" or "postgresql"
  int terminals = 0;
  bool writer = false;
  desk_load::LoadFigures figures;
  int planned = 0;
  double lookups_per_second = 0;
  double lookup_p50 = 0, lookup_p99 = 0;
  double commit_p50 = 0, commit_p99 = 0;
};

double mib(std::optional<std::uintmax_t> bytes) {
  return static_cast<double>(bytes.value_or(0)) / (1024.0 * 1024.0);
}

bench::RowStore row_store(const std::string& store_template, const fs::path& directory) {
  if (!on_server(store_template)) return bench::sqlite_row_store(store_template, directory);
#if BENCH_POSTGRESQL
  return bench::postgresql_row_store(store_template, "concurrency_row");
#else
  bench::RowStore store;
  store.error = "built without PostgreSQL: " + store_template;
  return store;
#endif
}

Row run_row(const Arguments& arguments, const std::string& store_template,
            const fs::path& directory, int terminals, bool writer) {
  Row row;
  row.backend = on_server(store_template) ? "postgresql" : "sqlite";
  row.terminals = terminals;
  row.writer = writer;
  const bench::RowStore store = row_store(store_template, directory);
  if (!store.error.empty()) {
    row.figures.terminals.first_failure = store.error;
    return row;
  }
  std::error_code ignored;
  fs::remove_all(directory / "data", ignored);  // no remembered choice from the last row
  desk_load::LoadPlan plan;
  plan.labdesk = arguments.labdesk;
  plan.store = store.db;
  plan.side = store.side;
  plan.scratch = directory;
  plan.environment = desk_runs::child_environment(directory / "data");
  plan.terminals = terminals;
  plan.first_texts = spread_starts();
  plan.with_writer = writer;
  plan.writer_rate = arguments.rate;
  plan.writer_commits = arguments.rate * arguments.seconds;
  plan.seconds = arguments.seconds;
  row.planned = writer ? plan.writer_commits : 0;
  row.figures = desk_load::run_load(plan);

  std::vector<double> runs = row.figures.terminals.run_ms;
  std::sort(runs.begin(), runs.end());
  row.lookup_p50 = desk_load::percentile(runs, 0.50);
  row.lookup_p99 = desk_load::percentile(runs, 0.99);
  if (row.figures.load_seconds > 0) {
    row.lookups_per_second = row.figures.terminals.measured_runs / row.figures.load_seconds;
  }
  std::vector<double> commits = row.figures.writer.latencies_ms;
  std::sort(commits.begin(), commits.end());
  row.commit_p50 = desk_load::percentile(commits, 0.50);
  row.commit_p99 = desk_load::percentile(commits, 0.99);
  return row;
}

void print_table(const std::vector<Row>& rows) {
  std::printf("%-10s %5s %6s %9s %8s %8s %11s %8s %8s %7s %7s %6s %9s %9s %8s\n", "store", "N",
              "writer", "lookups/s", "p50 ms", "p99 ms", "commits", "c.p50", "c.p99", "locked",
              "w.lock", "unrem", "wal peak", "wal end", "failures");
  for (const Row& row : rows) {
    const desk_load::LoadFigures& f = row.figures;
    char commits[32] = "-";
    if (row.writer) std::snprintf(commits, sizeof commits, "%d/%d", f.writer.commits, row.planned);
    std::printf(
        "%-10s %5d %6s %9.1f %8.1f %8.1f %11s %8.2f %8.2f %7d %7d %6d %7.1fMi %7.1fMi %8d\n",
        row.backend.c_str(), row.terminals, row.writer ? "yes" : "no", row.lookups_per_second,
        row.lookup_p50, row.lookup_p99, commits, row.commit_p50, row.commit_p99, f.terminals.locked,
        f.writer.locked, f.terminals.not_remembered, mib(f.journal_peak_bytes),
        mib(f.journal_end_bytes),
        f.terminals.failed + f.writer.failures +
            (f.terminals.said_anything - f.terminals.not_remembered));
  }
}

bool write_csv(const std::string& file, const std::vector<Row>& rows) {
  std::ofstream out(file);
  out << "store,terminals,writer,lookups_per_s,lookup_p50_ms,lookup_p99_ms,lookups,commits,planned,"
         "commit_p50_ms,commit_p99_ms,terminals_locked,writer_locked,not_remembered,"
         "wal_peak_bytes,wal_end_bytes,terminal_failures,terminal_said_anything,writer_failures,"
         "load_s\n";
  for (const Row& row : rows) {
    const desk_load::LoadFigures& f = row.figures;
    out << row.backend << ',' << row.terminals << ',' << (row.writer ? 1 : 0) << ','
        << row.lookups_per_second << ',' << row.lookup_p50 << ',' << row.lookup_p99 << ','
        << f.terminals.measured_runs << ',' << f.writer.commits << ',' << row.planned << ','
        << row.commit_p50 << ',' << row.commit_p99 << ',' << f.terminals.locked << ','
        << f.writer.locked << ',' << f.terminals.not_remembered << ','
        << f.journal_peak_bytes.value_or(0) << ',' << f.journal_end_bytes.value_or(0) << ','
        << f.terminals.failed << ',' << f.terminals.said_anything << ',' << f.writer.failures << ','
        << f.load_seconds << '\n';
  }
  return static_cast<bool>(out);
}

void print_ratios(const std::vector<Row>& rows) {
  for (const Row& with : rows) {
    if (!with.writer) continue;
    const auto alone = std::ranges::find_if(rows, [&](const Row& row) {
      return !row.writer && row.terminals == with.terminals && row.backend == with.backend;
    });
    if (alone == rows.end() || alone->lookup_p99 <= 0 || alone->lookups_per_second <= 0) continue;
    const desk_load::LoadFigures& f = with.figures;
    const double done = with.planned > 0 ? 100.0 * f.writer.commits / with.planned : 0;
    std::printf(
        "%s N %d with the writer ÷ without: lookup p99 %.2f, lookups/s %.2f; writer %.1f %% done, "
        "commit p99 %.1f ms, locked %d+%d, WAL peak %.1f MiB\n",
        with.backend.c_str(), with.terminals, with.lookup_p99 / alone->lookup_p99,
        with.lookups_per_second / alone->lookups_per_second, done, with.commit_p99,
        f.terminals.locked, f.writer.locked, mib(f.journal_peak_bytes));
  }
}

void print_first_failures(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    const char* writer = row.writer ? "with" : "without";
    if (!row.figures.writer.first_error.empty()) {
      std::printf("%s N %d %s the writer: the writer's first failure: %s\n", row.backend.c_str(),
                  row.terminals, writer, row.figures.writer.first_error.c_str());
    }
    if (!row.figures.terminals.first_failure.empty()) {
      std::printf(
          "%s N %d %s the writer: the first terminal run that failed or said anything: %s\n",
          row.backend.c_str(), row.terminals, writer, row.figures.terminals.first_failure.c_str());
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  if (!parse(argc, argv, arguments)) {
    std::fprintf(stderr,
                 "usage: concurrency_bench --store TEMPLATE [--store URI] [--terminals N,N,...] "
                 "[--rate COMMITS_PER_S]\n"
                 "                         [--seconds S] [--labdesk PATH] [--dir DIR] "
                 "[--csv FILE]\n");
    return 2;
  }
  // On a disk by default: there every commit waits for its flush, as a
  // laboratory's server does.
  const fs::path directory =
      arguments.directory.empty()
          ? desk_runs::make_directory(fs::temp_directory_path(), "concurrency")
          : fs::path(arguments.directory);
  std::error_code error;
  fs::create_directories(directory, error);

  std::vector<Row> rows;
  for (const int terminals : arguments.terminals) {
    for (const std::string& store_template : arguments.store_templates) {
      for (const bool writer : {false, true}) {
        rows.push_back(run_row(arguments, store_template, directory, terminals, writer));
        std::fprintf(stderr, "%s N %d %s the writer: done\n", rows.back().backend.c_str(),
                     terminals, writer ? "with" : "without");
      }
    }
  }
  std::printf("%d s a row, writer %d commits/s; lookup times: one scripted run, start to exit\n",
              arguments.seconds, arguments.rate);
  print_table(rows);
  print_ratios(rows);
  print_first_failures(rows);
  const bool written = arguments.csv.empty() || write_csv(arguments.csv, rows);
  if (arguments.directory.empty()) fs::remove_all(directory, error);
  if (!written) std::fprintf(stderr, "concurrency_bench: cannot write %s\n", arguments.csv.c_str());
  return written ? 0 : 1;
}
