// A fresh process's first lookup against a warm one. Each round starts a new
// process (fork and exec of this program), which loads the store and the
// lookup library as labdesk does (dlopen, the session on a checked database,
// the technician read), then times lookup_sample at the middle sample ID to
// its first painted window on the headless screen, twice: the first call
// pays for everything a process does once (statements prepared, the store's
// page cache filled, the library's code paged in), the second is the warm
// open. Medians over the rounds, and their ratio.
//   cold_start_bench [--samples N] [--rounds N] [--db PATH]
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "bench_host.h"
#include "bench_stores.h"
#include "host/labdesk/library_loader.h"
#include "host/labdesk/session.h"
#include "host/screen/headless_driver.h"
#include "host/screen/screen_control.h"
#include "host/store/host_charset_setting.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  long long samples = 1000000;
  int rounds = 31;
  std::string db;  // else the cached demo store of `samples`
  // In the child: the sample ID to type, and when the parent forked it.
  bool child = false;
  std::string id;
  long long forked_ns = 0;
};

// One child's three times, in nanoseconds.
struct Round {
  long long cold = 0;
  long long warm = 0;
  long long start_to_painted = 0;  // fork to the end of the first lookup
};

long long now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

// The middle of the sample-ID order (the demo numbers its samples in ID
// order), read in the parent so that no child's cache is warmed by it.
std::string middle_sample_id(const std::string& path) {
  std::string id;
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT sample_id FROM sample WHERE unique_id >="
                     " (SELECT (min(unique_id) + max(unique_id)) / 2 FROM sample)"
                     " ORDER BY unique_id LIMIT 1",
                     -1, &statement, nullptr);
  if (sqlite3_step(statement) == SQLITE_ROW) {
    id = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return id;
}

// One timed lookup; false unless its window was painted with the ID on it.
bool timed_lookup(const labdesk::LookupFunctions& functions, const bench::BenchHost& host,
                  const std::string& id, long long& elapsed_ns) {
  auto* screen = host::screen::installed_headless();
  const int flushes = screen->flush_count();
  const long long started = now_ns();
  functions.lookup_sample(host.context(), 0, id.c_str(), static_cast<int32_t>(id.size()), 0);
  elapsed_ns = now_ns() - started;
  return screen->flush_count() > flushes && screen->last_wait_text().find(id) != std::string::npos;
}

// The child: set up as labdesk is, then the two lookups; "cold warm start"
// on standard output.
int run_child(const Options& options) {
  std::string error;
  const auto library = labdesk::LookupLibrary::load(LABLOOKUP_BENCH_LIBRARY, error);
  if (!library) {
    std::fprintf(stderr, "cold_start_bench: %s\n", error.c_str());
    return 2;
  }
  bench::BenchHost host;  // the headless screen
  const auto session = labdesk::Session::open(options.db, 0x1A2B3C4D, error);
  if (!session) {
    std::fprintf(stderr, "cold_start_bench: %s\n", error.c_str());
    return 2;
  }
  host::store::host_charset();
  if (!session->find_technician("AMS1")) {
    std::fprintf(stderr, "cold_start_bench: no technician AMS1 in %s\n", options.db.c_str());
    return 2;
  }
  host.set_tech_code("AMS1");
  Round round;
  if (!timed_lookup(library->functions(), host, options.id, round.cold)) {
    std::fprintf(stderr, "cold_start_bench: the first lookup painted no list at %s\n",
                 options.id.c_str());
    return 1;
  }
  round.start_to_painted = now_ns() - options.forked_ns;
  if (!timed_lookup(library->functions(), host, options.id, round.warm)) {
    std::fprintf(stderr, "cold_start_bench: the second lookup painted no list\n");
    return 1;
  }
  std::printf("%lld %lld %lld\n", round.cold, round.warm, round.start_to_painted);
  return 0;
}

bool run_round(const char* self, const Options& options, const std::string& id, Round& round) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return false;
  const std::string forked = std::to_string(now_ns());
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipe_ends[1], STDOUT_FILENO);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    execl(self, self, "--child", "--db", options.db.c_str(), "--id", id.c_str(), "--forked",
          forked.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipe_ends[1]);
  std::string out;
  char buffer[256];
  for (ssize_t got = 0; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
    out.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  return std::sscanf(out.c_str(), "%lld %lld %lld", &round.cold, &round.warm,
                     &round.start_to_painted) == 3;
}

double median_ms(std::vector<long long> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  const double middle =
      n % 2 == 1
          ? static_cast<double>(values[n / 2])
          : (static_cast<double>(values[n / 2 - 1]) + static_cast<double>(values[n / 2])) / 2;
  return middle / 1e6;
}

int run_parent(const char* self, Options options) {
  if (options.db.empty()) {
    std::string error;
    options.db = bench::cached_store(options.samples, error);
    if (options.db.empty()) {
      std::fprintf(stderr, "cold_start_bench: %s\n", error.c_str());
      return 2;
    }
  }
  const std::string id = middle_sample_id(options.db);
  if (id.empty()) {
    std::fprintf(stderr, "cold_start_bench: no samples in %s\n", options.db.c_str());
    return 2;
  }
  std::vector<long long> cold, warm, start;
  for (int r = 0; r < options.rounds; ++r) {
    Round round;
    if (!run_round(self, options, id, round)) {
      std::fprintf(stderr, "cold_start_bench: round %d failed\n", r + 1);
      return 1;
    }
    cold.push_back(round.cold);
    warm.push_back(round.warm);
    start.push_back(round.start_to_painted);
  }
  const double cold_ms = median_ms(cold);
  const double warm_ms = median_ms(warm);
  std::printf("store: %s (middle ID %s), %d rounds, a new process each\n", options.db.c_str(),
              id.c_str(), options.rounds);
  std::printf("first lookup (cold), median ms:     %8.3f\n", cold_ms);
  std::printf("second lookup (warm), median ms:    %8.3f\n", warm_ms);
  std::printf("cold / warm:                        %8.2f\n", cold_ms / warm_ms);
  std::printf("fork to first painted, median ms:   %8.3f\n", median_ms(start));
  return 0;
}

bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--child") {
      options.child = true;
    } else if (arg == "--samples" && has_value) {
      options.samples = std::atoll(argv[++i]);
    } else if (arg == "--rounds" && has_value) {
      options.rounds = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--db" && has_value) {
      options.db = argv[++i];
    } else if (arg == "--id" && has_value) {
      options.id = argv[++i];
    } else if (arg == "--forked" && has_value) {
      options.forked_ns = std::atoll(argv[++i]);
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::fprintf(stderr, "usage: cold_start_bench [--samples N] [--rounds N] [--db PATH]\n");
    return 2;
  }
  if (options.child) return run_child(options);
  return run_parent("/proc/self/exe", options);
}
