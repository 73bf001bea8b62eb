// A writer of samples over libpq, and the WAL the server has written.
#include "pg_side.h"

#include <libpq-fe.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>

#include "host/store/connection.h"

namespace desk_load {
namespace {

// Puts load on a PostgreSQL server and measures it: writers commit one sample with its procedures
// per transaction, and a watch reports how many bytes of WAL have appeared. pg_side hands out both
// as callables, with a new connection for each writer and one shared watch behind a mutex. Writer
// failures travel as text, where an empty string means success; the watch answers with no value
// instead.
constexpr int kProceduresPerSample = 3;
constexpr std::int64_t kFirstWriterUnique = 100000000;
constexpr std::int64_t kWriterPatient = 1;  // every demo database has patient 1
// The watch polls every few milliseconds; the server is asked less often,
// so that the watch is not a load of its own.
constexpr auto kWalQueryInterval = std::chrono::milliseconds(20);

std::string message_of(PGconn* connection) {
  // libpq keeps this text in the connection and replaces it with later commands, so it is copied
  // here and must be asked for before the next command runs.
  std::string text = PQerrorMessage(connection);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text.empty() ? "no reason given" : text;
}

// Runs `sql` (no rows); "" or why not.
std::string command(PGconn* connection, const char* sql) {
  PGresult* result = PQexec(connection, sql);
  const bool done = PQresultStatus(result) == PGRES_COMMAND_OK;
  PQclear(result);
  return done ? "" : message_of(connection);
}

class PgSampleWriter final : public SampleWriter {
 public:
  explicit PgSampleWriter(const std::string& uri) : connection_(PQconnectdb(uri.c_str())) {
    // A failed connection still leaves an object to release, which the destructor does. The first
    // error stays in error_: prepare then does nothing and commit returns it.
    if (PQstatus(connection_) != CONNECTION_OK) {
      error_ = message_of(connection_);
      return;
    }
    // A lock_timeout without a unit is in milliseconds.
    const std::string timeout =
        "SET lock_timeout = " + std::to_string(host::store::kBusyTimeoutMilliseconds);
    error_ = command(connection_, timeout.c_str());
    prepare("sample",
            "INSERT INTO sample (unique_id, sample_id, patient_unique, sample_date, state)"
            " VALUES ($1, $2, $3, 20260101, 0)",
            3);
    prepare("procedure",
            "INSERT INTO sample_proc (sample_unique, position, procno, status)"
            " VALUES ($1, $2, $3, 0)",
            3);
  }
  ~PgSampleWriter() override { PQfinish(connection_); }
  PgSampleWriter(const PgSampleWriter&) = delete;
  PgSampleWriter& operator=(const PgSampleWriter&) = delete;

  // Number 7 becomes unique_id 100000007 and a sample_id of the prefix followed by 000000007, with
  // procedures 101, 102 and 103 at positions 1 to 3. The rows appear together or not at all.
  std::string commit(int number) override {
    if (!error_.empty()) return error_;
    std::string failure = command(connection_, "BEGIN");
    if (!failure.empty()) return failure;
    const std::int64_t unique = kFirstWriterUnique + number;
    char id[24];
    std::snprintf(id, sizeof id, "%s%09d", kWriterIdPrefix, number);
    const std::string unique_text = std::to_string(unique);
    bool done = run("sample", {unique_text, id, std::to_string(kWriterPatient)});
    for (int position = 1; done && position <= kProceduresPerSample; ++position) {
      done =
          run("procedure", {unique_text, std::to_string(position), std::to_string(100 + position)});
    }
    // The reason is read before ROLLBACK, which would replace it. The rollback ends the failed
    // transaction so that the next commit can begin one on this connection.
    if (!done) failure = message_of(connection_);
    if (done) failure = command(connection_, "COMMIT");
    if (!failure.empty()) command(connection_, "ROLLBACK");
    return failure;
  }

 private:
  void prepare(const char* name, const char* sql, int parameters) {
    if (!error_.empty()) return;
    PGresult* result = PQprepare(connection_, name, sql, parameters, nullptr);
    if (PQresultStatus(result) != PGRES_COMMAND_OK) error_ = message_of(connection_);
    PQclear(result);
  }
  // Runs the prepared statement `name` with three text values.
  bool run(const char* name, const std::array<std::string, 3>& values) {
    // These pointers borrow from `values`, which outlives the call below.
    const std::array<const char*, 3> texts{values[0].c_str(), values[1].c_str(), values[2].c_str()};
    PGresult* result =
        PQexecPrepared(connection_, name, 3, texts.data(), nullptr, nullptr, /*text*/ 0);
    const bool done = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    return done;
  }

  PGconn* connection_;
  std::string error_;
};

// The WAL written since the first look, on a connection of the watch's own,
// made on that first look (in the process and thread that watch).
class WalWatch {
 public:
  explicit WalWatch(std::string uri) : uri_(std::move(uri)) {}
  ~WalWatch() { PQfinish(connection_); }
  WalWatch(const WalWatch&) = delete;
  WalWatch& operator=(const WalWatch&) = delete;

  std::optional<std::uintmax_t> bytes() {
    const std::lock_guard<std::mutex> hold(mutex_);
    const auto now = std::chrono::steady_clock::now();
    // Within 20 ms of the last query the previous answer is returned, even when it was no value.
    if (asked_ && now - last_asked_ < kWalQueryInterval) return last_;
    asked_ = true;
    last_asked_ = now;
    if (connection_ == nullptr) {
      connection_ = PQconnectdb(uri_.c_str());
      // A failed first look is final: connection_ is now set and start_ stays empty, so later
      // calls give no value and do not connect again.
      if (PQstatus(connection_) != CONNECTION_OK) return last_ = std::nullopt;
      PGresult* start = PQexec(connection_, "SELECT pg_current_wal_lsn()::text");
      if (PQresultStatus(start) == PGRES_TUPLES_OK && PQntuples(start) == 1) {
        start_ = PQgetvalue(start, 0, 0);
      }
      PQclear(start);
      return last_ = start_.empty() ? std::nullopt : std::optional<std::uintmax_t>(0);
    }
    if (start_.empty()) return last_ = std::nullopt;
    const std::array<const char*, 1> values{start_.c_str()};
    // The server subtracts the two positions: from 0/1000000 to 0/1000200 is 512 bytes. The cast
    // to bigint yields plain digits for stoull. If the query fails, the last count stands.
    PGresult* diff = PQexecParams(
        connection_, "SELECT pg_wal_lsn_diff(pg_current_wal_lsn(), $1::pg_lsn)::bigint", 1, nullptr,
        values.data(), nullptr, nullptr, 0);
    if (PQresultStatus(diff) == PGRES_TUPLES_OK && PQntuples(diff) == 1) {
      last_ = std::stoull(PQgetvalue(diff, 0, 0));
    }
    PQclear(diff);
    return last_;
  }

 private:
  std::string uri_;
  std::mutex mutex_;
  // Null until the first look; PQfinish accepts null, so a watch never asked can be destroyed.
  PGconn* connection_ = nullptr;
  std::string start_;  // the LSN of the first look
  bool asked_ = false;
  std::chrono::steady_clock::time_point last_asked_;
  std::optional<std::uintmax_t> last_;
};

}  // namespace

StoreSide pg_side(const std::string& uri) {
  StoreSide side;
  side.open_writer = [uri]() -> std::unique_ptr<SampleWriter> {
    return std::make_unique<PgSampleWriter>(uri);
  };
  // Copies of the callable share this one watch, and with it the starting position, and keep it
  // alive after pg_side returns.
  auto watch = std::make_shared<WalWatch>(uri);
  side.journal_bytes = [watch]() { return watch->bytes(); };
  return side;
}

}  // namespace desk_load
