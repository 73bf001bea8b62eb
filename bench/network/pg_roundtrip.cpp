// One client of the server: connects once, then runs a one-value statement
// and checks its answer, round trip after round trip, until --seconds pass
// or SIGTERM/SIGINT comes (how run_remote_terminals.sh ends its clients).
// Its one line of figures says which address the server saw it come from.
//   pg_roundtrip --uri URI [--seconds S]
#include <libpq-fe.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "latency_histogram.h"

namespace {

// The one thing the signal handler and the measuring loop share. A volatile sig_atomic_t is a type
// that a handler may write while the program reads it.
volatile std::sig_atomic_t stop_requested = 0;

// Sets the flag and nothing more, as little else is allowed in a handler. The loop sees it before
// its next round trip.
void request_stop(int) {
  stop_requested = 1;
}

struct Options {
  std::string uri;
  double seconds = 0;  // 0: until a signal
};

// What one run collects. An empty error means that nothing has failed so far; main decides by it
// whether the figures are printed.
struct RoundTripRun {
  std::string client_address;  // as the server saw it
  std::string server_address;
  pgnet::LatencyHistogram latencies;
  double seconds = 0;
  std::string error;
};

// Lets unique_ptr finish the connection on each way out of main, also after a failed connect,
// whose PGconn must be finished too.
struct ConnectionCloser {
  void operator()(PGconn* connection) const { PQfinish(connection); }
};
struct ResultCloser {
  void operator()(PGresult* result) const { PQclear(result); }
};
using Connection = std::unique_ptr<PGconn, ConnectionCloser>;
using Result = std::unique_ptr<PGresult, ResultCloser>;

std::optional<Options> parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    // Each option needs a value, so a name in last place is refused before its value would be read
    // past the end.
    if (i + 1 >= argc) return std::nullopt;
    const char* value = argv[++i];
    if (option == "--uri") {
      options.uri = value;
    } else if (option == "--seconds") {
      char* end = nullptr;
      options.seconds = std::strtod(value, &end);
      // strtod leaves end at the first character it did not use: for 5s that is the s, and the
      // value is refused. 0 is accepted and means no time limit.
      if (*end != '\0' || options.seconds < 0) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (options.uri.empty()) return std::nullopt;
  return options;
}

// The server's view of this connection's two ends.
bool learn_addresses(PGconn* connection, RoundTripRun& run) {
  Result result(PQexec(connection, "SELECT host(inet_client_addr()), host(inet_server_addr())"));
  if (PQresultStatus(result.get()) != PGRES_TUPLES_OK || PQntuples(result.get()) != 1) {
    run.error = PQerrorMessage(connection);
    return false;
  }
  // NULL over a Unix socket: the path under test is not the network then.
  run.client_address = PQgetisnull(result.get(), 0, 0) ? "local" : PQgetvalue(result.get(), 0, 0);
  run.server_address = PQgetisnull(result.get(), 0, 1) ? "local" : PQgetvalue(result.get(), 0, 1);
  return true;
}

// One statement there and back; its answer must be the value sent.
bool round_trip(PGconn* connection, long long value, RoundTripRun& run) {
  // The value travels as text and comes back as text (result format 0), so equal strings mean
  // equal values: 42 is sent as "42" and must return as "42". The cast in the statement tells the
  // server the parameter's type.
  const std::string sent = std::to_string(value);
  const char* parameters[] = {sent.c_str()};
  Result result(
      PQexecParams(connection, "SELECT $1::bigint", 1, nullptr, parameters, nullptr, nullptr, 0));
  if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) {
    run.error = PQerrorMessage(connection);
    return false;
  }
  if (PQntuples(result.get()) != 1 || sent != PQgetvalue(result.get(), 0, 0)) {
    run.error = "the server answered " + sent + " with something else";
    return false;
  }
  return true;
}

// Both stop conditions are tested between round trips, so one under way is finished and counted
// before the loop ends. The run can therefore last longer than the limit by up to one round trip.
void run_until_stopped(PGconn* connection, const Options& options, RoundTripRun& run) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  // With seconds at 0 the deadline equals the start; the loop then ignores it and waits for a
  // signal.
  const auto deadline = start + std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::duration<double>(options.seconds));
  for (long long value = 1; stop_requested == 0; ++value) {
    const Clock::time_point sent = Clock::now();
    if (options.seconds > 0 && sent >= deadline) break;
    // A failed round trip leaves the loop before add, so the histogram holds only answers that
    // were checked.
    if (!round_trip(connection, value, run)) break;
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - sent);
    run.latencies.add(static_cast<std::uint64_t>(took.count()));
  }
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = parse(argc, argv);
  if (!options) {
    std::fprintf(stderr, "usage: pg_roundtrip --uri URI [--seconds S]\n");
    return 2;
  }
  // Installed before connecting, so that a signal during the connect sets the flag instead of
  // killing the process. The loop then does not start, and main reports that no round trip was
  // made.
  struct sigaction action {};
  action.sa_handler = request_stop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);

  RoundTripRun run;
  Connection connection(PQconnectdb(options->uri.c_str()));
  if (PQstatus(connection.get()) != CONNECTION_OK) {
    std::fprintf(stderr, "pg_roundtrip: %s", PQerrorMessage(connection.get()));
    return 1;
  }
  if (learn_addresses(connection.get(), run)) run_until_stopped(connection.get(), *options, run);
  // An error after many good round trips still ends with status 1 and no line of figures; only the
  // count reached is told.
  if (!run.error.empty()) {
    std::fprintf(stderr, "pg_roundtrip: after %llu round trips: %s\n",
                 static_cast<unsigned long long>(run.latencies.count()), run.error.c_str());
    return 1;
  }
  // Without a sample there is no rate or percentile worth printing.
  if (run.latencies.count() == 0) {
    std::fprintf(stderr, "pg_roundtrip: stopped before any round trip\n");
    return 1;
  }
  // The rate is taken over the whole loop, not the sum of latencies: 20000 round trips in 10
  // seconds give 2000.
  const double per_second = static_cast<double>(run.latencies.count()) / run.seconds;
  std::printf(
      "pg_roundtrip: client_addr=%s server_addr=%s round_trips=%llu seconds=%.2f per_second=%.0f "
      "p50_us=%llu p99_us=%llu max_us=%llu\n",
      run.client_address.c_str(), run.server_address.c_str(),
      static_cast<unsigned long long>(run.latencies.count()), run.seconds, per_second,
      static_cast<unsigned long long>(run.latencies.percentile(0.50)),
      static_cast<unsigned long long>(run.latencies.percentile(0.99)),
      static_cast<unsigned long long>(run.latencies.max()));
  return 0;
}
