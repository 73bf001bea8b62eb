// PgDn against its floor, in one process. Each round visits every store
// size in turn and times there a batch of sample lookups opened at the
// middle ID, a batch opened and paged down k times, and a batch of floors
// (PageFloor: k pages of the least SQLite does), the three in an order
// that rotates from round to round, so that a slow spell of a shared
// machine falls on each alike. A round's PgDn is (paged - opened) / k, and
// its ratio to the floor is taken within the round; medians and the
// spread over the rounds are printed, with PgDn at the largest size over
// PgDn at the smallest, round by round. --patients adds the patient sample
// lookup over 400 samples stored together and 2,000 and 20,000 spread over
// a big store, opened and paged the same way. --postgresql=URI adds the same
// sample lookups on the server's demo databases of each size (made by
// run_lookup_bench.sh), in the same rounds; they have no floor (PageFloor is
// SQLite's least), and with --pg-log=FILE (the server's log) the statements
// one open and one PgDn send the server are counted after the rounds, on a
// connection that asks the server to log them.
//   pgdn_ratio_bench [--rounds=N] [--pages=K] [--batch-ms=M] [--patients]
//                    [--postgresql=URI [--pg-log=FILE]] [SIZE...]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench_host.h"
#include "bench_probes.h"
#include "bench_stores.h"
#include "common/host_record.h"
#include "hostapi/common_services.h"
#include "hostapi/record_manager.h"
#include "lablookup.h"
#include "page_floor.h"
#if BENCH_POSTGRESQL
#include "pg_bench_store.h"
#endif

namespace {

struct Options {
  int rounds = 41;
  int pages = 10;
  double batch_ms = 8;
  bool patients = false;
  std::string postgresql;  // the server's URI; "" = SQLite alone
  std::string pg_log;      // the server's log, for the round trips
  std::vector<int64_t> sizes;
};

// What a round times on one store: a lookup opened and left, the same
// lookup paged down k times first, and (for the sample lookup) the floor.
struct Subject {
  std::string label;
  std::string path;
  char tech[5] = "    ";
  std::function<void(bench::BenchHost&)> open;
  std::unique_ptr<bench::PageFloor> floor;
  std::string floor_start;
  int batch = 1;  // lookups per timed batch
  std::vector<double> open_us, pgdn_us, floor_us, ratio;
  // On a server: the statements sent by one open and, per page, by PgDn.
  bool on_server = false;
  int64_t open_trips = -1;
  double pgdn_trips = -1;
};

struct Run {
  Options options;
  bench::BenchHost host;
  std::vector<Subject> subjects;
  uint64_t kept = 0;  // what the floors read, kept so that none is left out
};

double now_us() {
  using clock = std::chrono::steady_clock;
  return std::chrono::duration<double, std::micro>(clock::now().time_since_epoch()).count();
}

// The subject's store, with its technician file open as the host keeps it
// while a technician works (the patient sample lookup checks rights in it).
void use(Run& run, Subject& subject) {
  run.host.use_store(subject.path);
  run.host.set_tech_code(subject.tech);
  RecordCall(RECORD_OPEN, GetFilePath(), 0);
}

void leave() {
  char scratch[TECHNICIAN_RECORD_SIZE] = {};
  RecordCall(RECORD_CLOSE, scratch, 0);
}

void press_pages(Run& run, int pages) {
  for (int page = 0; page < pages; ++page) run.host.press({TS_KEY_PGDN});
}

// Microseconds per lookup over a batch, pressing `pages` PgDn in each.
double time_lookups(Run& run, Subject& subject, int pages) {
  const double start = now_us();
  for (int i = 0; i < subject.batch; ++i) {
    press_pages(run, pages);
    subject.open(run.host);
  }
  return (now_us() - start) / subject.batch;
}

// Microseconds per page of the floor over as many pages as the paged batch.
double time_floor(Run& run, Subject& subject) {
  const double start = now_us();
  for (int i = 0; i < subject.batch; ++i)
    run.kept += subject.floor->run(subject.floor_start, run.options.pages);
  return (now_us() - start) / (subject.batch * run.options.pages);
}

void one_round(Run& run, Subject& subject, int round) {
  use(run, subject);
  const int pages = run.options.pages;
  time_lookups(run, subject, pages);  // the store's connection and pages, warm again
  double opened = 0, paged = 0, floor = 0;
  for (int step = 0; step < 3; ++step) {
    switch ((step + round) % 3) {
      case 0:
        opened = time_lookups(run, subject, 0);
        break;
      case 1:
        paged = time_lookups(run, subject, pages);
        break;
      default:
        if (subject.floor) floor = time_floor(run, subject);
    }
  }
  const double pgdn = (paged - opened) / pages;
  subject.open_us.push_back(opened);
  subject.pgdn_us.push_back(pgdn);
  if (subject.floor) {
    subject.floor_us.push_back(floor);
    subject.ratio.push_back(pgdn / floor);
  }
  leave();
}

// Sizes each batch to about the asked time, from one warm paged lookup.
void calibrate(Run& run, Subject& subject) {
  use(run, subject);
  time_lookups(run, subject, run.options.pages);
  const double once = time_lookups(run, subject, run.options.pages);
  subject.batch = std::max(1, static_cast<int>(run.options.batch_ms * 1000 / once));
  leave();
}

struct Spread {
  double median, min, max;
};
Spread spread_of(std::vector<double> values) {
  if (values.empty()) return {0, 0, 0};
  std::sort(values.begin(), values.end());
  return {values[values.size() / 2], values.front(), values.back()};
}

bool add_sample_subjects(Run& run) {
  for (const int64_t size : run.options.sizes) {
    std::string error;
    Subject subject;
    subject.label = std::to_string(size);
    subject.path = bench::cached_store(size, error);
    if (subject.path.empty()) {
      std::fprintf(stderr, "pgdn_ratio_bench: %s\n", error.c_str());
      return false;
    }
    const bench::Middle middle = bench::read_middle(subject.path);
    subject.floor = std::make_unique<bench::PageFloor>(subject.path);
    if (middle.sample_id.empty() || !subject.floor->error().empty()) {
      std::fprintf(stderr, "pgdn_ratio_bench: %s: no middle sample %s\n", subject.path.c_str(),
                   subject.floor->error().c_str());
      return false;
    }
    subject.floor_start = middle.sample_id;
    subject.open = [id = middle.sample_id](bench::BenchHost& host) {
      lookup_sample(host.context(), 0, id.c_str(), static_cast<int32_t>(id.size()), 0);
    };
    run.subjects.push_back(std::move(subject));
  }
  return true;
}

#if BENCH_POSTGRESQL
bool add_server_subjects(Run& run) {
  for (const int64_t size : run.options.sizes) {
    Subject subject;
    subject.label = std::to_string(size) + " pg";
    subject.path =
        bench::uri_with_database(run.options.postgresql, bench::demo_database_name(size));
    subject.on_server = true;
    const bench::Middle middle = bench::read_pg_middle(subject.path);
    if (subject.path.empty() || middle.sample_id.empty()) {
      std::fprintf(stderr, "pgdn_ratio_bench: no middle sample in %s (%s)\n",
                   bench::demo_database_name(size).c_str(), run.options.postgresql.c_str());
      return false;
    }
    subject.open = [id = middle.sample_id](bench::BenchHost& host) {
      lookup_sample(host.context(), 0, id.c_str(), static_cast<int32_t>(id.size()), 0);
    };
    run.subjects.push_back(std::move(subject));
  }
  return true;
}

// One open, then one open paged k times, each counted in the server's log on
// a connection of its own that asks for every statement to be logged.
void count_round_trips(Run& run, Subject& subject) {
  bench::StatementLog log(run.options.pg_log);
  const std::string counted = subject.path;
  subject.path = bench::uri_with_server_option(counted, "-c log_statement=all");
  use(run, subject);
  const int pages = run.options.pages;
  press_pages(run, pages);
  subject.open(run.host);  // prepared and warm, as in the rounds
  log.mark();
  subject.open(run.host);
  const int64_t opened = log.since_mark();
  log.mark();
  press_pages(run, pages);
  subject.open(run.host);
  const int64_t paged = log.since_mark();
  leave();
  subject.path = counted;
  if (opened < 0 || paged < 0) return;
  subject.open_trips = opened;
  subject.pgdn_trips = static_cast<double>(paged - opened) / pages;
}
#endif

bool add_patient_subjects(Run& run) {
  std::string error;
  const bench::SpreadPatients spread = bench::spread_patient_store(error);
  const std::string together = bench::patient_sample_store();
  if (spread.path.empty() || together.empty()) {
    std::fprintf(stderr, "pgdn_ratio_bench: %s\n",
                 error.empty() ? "cannot make the patient sample store" : error.c_str());
    return false;
  }
  const struct {
    const char* label;
    std::string path;
    uint32_t patient;
  } patients[] = {{"patient 400", together, 1},
                  {"patient 2000", spread.path, spread.few},
                  {"patient 20000", spread.path, spread.many}};
  for (const auto& patient : patients) {
    Subject subject;
    subject.label = patient.label;
    subject.path = patient.path;
    std::memcpy(subject.tech, "ADMN", 5);
    subject.open = [unique = patient.patient](bench::BenchHost& host) {
      lookup_patient_sample(host.context(), unique, 0, 0);
    };
    run.subjects.push_back(std::move(subject));
  }
  return true;
}

bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const auto value = [&](const char* name) {
      return argument.rfind(name, 0) == 0 ? argument.c_str() + std::strlen(name) : nullptr;
    };
    if (const char* rounds = value("--rounds=")) {
      options.rounds = std::atoi(rounds);
    } else if (const char* pages = value("--pages=")) {
      options.pages = std::atoi(pages);
    } else if (const char* batch = value("--batch-ms=")) {
      options.batch_ms = std::atof(batch);
    } else if (argument == "--patients") {
      options.patients = true;
    } else if (const char* uri = value("--postgresql=")) {
      options.postgresql = uri;
    } else if (const char* log = value("--pg-log=")) {
      options.pg_log = log;
    } else if (!argument.empty() && argument[0] != '-') {
      options.sizes.push_back(std::atoll(argument.c_str()));
    } else {
      return false;
    }
  }
  if (options.sizes.empty()) options.sizes = {10'000, 100'000, 1'000'000};
  return options.rounds > 0 && options.pages > 0 && options.batch_ms > 0;
}

void print(const Run& run) {
  std::printf("# %d rounds, PgDn x%d per paged lookup; microseconds, medians\n", run.options.rounds,
              run.options.pages);
  std::printf("%-14s %10s %10s %10s  %s\n", "store", "open", "pgdn", "floor",
              "pgdn/floor median [min, max] | statements to the server: open, per PgDn");
  for (const Subject& subject : run.subjects) {
    const Spread ratio = spread_of(subject.ratio);
    std::printf("%-14s %10.1f %10.1f ", subject.label.c_str(), spread_of(subject.open_us).median,
                spread_of(subject.pgdn_us).median);
    if (subject.floor) {
      std::printf("%10.1f  %.2f [%.2f, %.2f]\n", spread_of(subject.floor_us).median, ratio.median,
                  ratio.min, ratio.max);
    } else if (subject.on_server && subject.open_trips >= 0) {
      std::printf("%10s  | %lld, %.1f\n", "-", static_cast<long long>(subject.open_trips),
                  subject.pgdn_trips);
    } else {
      std::printf("%10s\n", "-");
    }
  }
  // The sample stores come first, smallest to largest, each backend's together.
  const std::size_t sizes = run.options.sizes.size();
  const std::size_t backends = run.options.postgresql.empty() ? 1 : 2;
  for (std::size_t backend = 0; sizes >= 2 && backend < backends; ++backend) {
    const Subject& smallest = run.subjects[backend * sizes];
    const Subject& largest = run.subjects[backend * sizes + sizes - 1];
    std::vector<double> flat;
    for (std::size_t r = 0; r < smallest.pgdn_us.size(); ++r)
      flat.push_back(largest.pgdn_us[r] / smallest.pgdn_us[r]);
    const Spread spread = spread_of(flat);
    std::printf("pgdn %s / pgdn %s: %.2f [%.2f, %.2f] per round\n", largest.label.c_str(),
                smallest.label.c_str(), spread.median, spread.min, spread.max);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Run run;
  if (!parse(argc, argv, run.options)) {
    std::fprintf(stderr,
                 "usage: pgdn_ratio_bench [--rounds=N] [--pages=K] [--batch-ms=M] [--patients]\n"
                 "                        [--postgresql=URI [--pg-log=FILE]] [SIZE...]\n");
    return 2;
  }
  std::sort(run.options.sizes.begin(), run.options.sizes.end());
  if (!add_sample_subjects(run)) return 1;
  if (!run.options.postgresql.empty()) {
#if BENCH_POSTGRESQL
    if (!add_server_subjects(run)) return 1;
#else
    std::fprintf(stderr, "pgdn_ratio_bench: built without PostgreSQL\n");
    return 2;
#endif
  }
  if (run.options.patients && !add_patient_subjects(run)) return 1;
  for (Subject& subject : run.subjects) calibrate(run, subject);
  for (int round = 0; round < run.options.rounds; ++round) {
    // The stores' order rotates too, as does each store's own order of three.
    for (std::size_t k = 0; k < run.subjects.size(); ++k)
      one_round(run, run.subjects[(k + static_cast<std::size_t>(round)) % run.subjects.size()],
                round);
  }
#if BENCH_POSTGRESQL
  if (!run.options.pg_log.empty()) {
    for (Subject& subject : run.subjects) {
      if (subject.on_server) count_round_trips(run, subject);
    }
  }
#endif
  print(run);
  return run.kept == 0 ? 1 : 0;  // a floor that read nothing measured nothing
}
