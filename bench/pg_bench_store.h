// The benchmarks' stores on a PostgreSQL server: databases named by what
// they hold, found by URI, copied from a filled one, read outside the
// store, and the statements the server was sent, counted from its log.
#ifndef BENCH_PG_BENCH_STORE_H
#define BENCH_PG_BENCH_STORE_H

#include <cstdint>
#include <filesystem>
#include <string>

#include "bench_probes.h"

namespace bench {

// `uri` naming the database `name` in place of its own; "" when `uri` is
// not a postgresql:// URI.
std::string uri_with_database(const std::string& uri, const std::string& name);

// What run_lookup_bench.sh names the demo database of `samples` samples.
std::string demo_database_name(int64_t samples);

// `uri` with `options` (a server setting as "-c name=value") added to what
// the connection asks of the server.
std::string uri_with_server_option(const std::string& uri, const std::string& option);

// read_middle (bench_probes.h) of a store database.
Middle read_pg_middle(const std::string& uri);

// Makes `name` anew on the server of `server_uri` as a copy of the database
// `template_name` (whose files are copied, then flushed by a checkpoint);
// "" when done, else why not.
std::string copy_database(const std::string& server_uri, const std::string& template_name,
                          const std::string& name);

// The statements a server's log (log_statement = all) shows from a mark
// on: each simple query and each run of a prepared statement is one round
// trip of its client.
class StatementLog {
 public:
  explicit StatementLog(std::filesystem::path file) : file_(std::move(file)) {}
  // From here on.
  void mark();
  // Statements logged since the mark; -1 when the log cannot be read.
  int64_t since_mark() const;

 private:
  std::filesystem::path file_;
  std::uintmax_t mark_ = 0;
};

}  // namespace bench

#endif
