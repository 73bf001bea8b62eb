// A writer of samples over sqlite3, and the WAL file's size.
#include "sqlite_side.h"

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <cstdio>

#include "host/store/sqlite/sqlite_connection.h"

namespace desk_load {
namespace {

namespace fs = std::filesystem;

// Supplies the SQLite half of a load run as two callbacks: one opens a writer on its own
// connection, the other measures the database's write-ahead log. Opening or preparing may fail
// without an exception; the message is then kept and every commit returns it untouched. Otherwise
// a commit stores one sample and its procedures in a single transaction, and an empty string means
// success.
constexpr int kProceduresPerSample = 3;
constexpr std::int64_t kFirstWriterUnique = 100000000;
constexpr std::int64_t kWriterPatient = 1;  // every demo database has patient 1

class SqliteSampleWriter final : public SampleWriter {
 public:
  explicit SqliteSampleWriter(const fs::path& database) {
    // Without SQLITE_OPEN_CREATE a missing database is an error, not a new empty file.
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
  ~SqliteSampleWriter() override {
    // Statements go first: sqlite3_close refuses a connection that still has unfinalized ones.
    // After a failed open they are null, which finalize accepts.
    sqlite3_finalize(sample_);
    sqlite3_finalize(procedure_);
    sqlite3_close(db_);
  }
  SqliteSampleWriter(const SqliteSampleWriter&) = delete;
  SqliteSampleWriter& operator=(const SqliteSampleWriter&) = delete;

  std::string commit(int number) override {
    if (!error_.empty()) return error_;
    // IMMEDIATE takes the write lock here, so waiting for another writer happens before any
    // insert.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
      return sqlite3_errmsg(db_);
    }
    const std::int64_t unique = kFirstWriterUnique + number;
    char id[24];
    std::snprintf(id, sizeof id, "%s%09d", kWriterIdPrefix, number);
    // The 0 only fills ?2 until the text id replaces it. Number 7 gives unique 100000007 and
    // procedures 101, 102 and 103 at positions 1 to 3.
    bool done = step(sample_, {unique, 0, kWriterPatient}, id);
    for (int position = 1; done && position <= kProceduresPerSample; ++position) {
      done = step(procedure_, {unique, position, 100 + position}, nullptr);
    }
    std::string failure = done ? "" : sqlite3_errmsg(db_);
    if (done && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      failure = sqlite3_errmsg(db_);
    }
    // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail. The
    // message was copied beforehand because ROLLBACK overwrites it.
    if (!failure.empty()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return failure;
  }

 private:
  void prepare(sqlite3_stmt*& statement, const char* sql) {
    // Skipped once an error is set, so the first message survives.
    if (error_.empty() && sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
      error_ = sqlite3_errmsg(db_);
    }
  }
  // Binds the three numbers to 1..3 (and `text`, when given, to 2) and steps.
  bool step(sqlite3_stmt* statement, std::array<std::int64_t, 3> numbers, const char* text) {
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      sqlite3_bind_int64(statement, static_cast<int>(i) + 1, numbers[i]);
    }
    if (text != nullptr) sqlite3_bind_text(statement, 2, text, -1, SQLITE_TRANSIENT);
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    // A stepped statement must be reset before it can be bound again.
    sqlite3_reset(statement);
    return done;
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* sample_ = nullptr;
  sqlite3_stmt* procedure_ = nullptr;
  std::string error_;
};

}  // namespace

StoreSide sqlite_side(const fs::path& database) {
  StoreSide side;
  // Captures the path by value, since the callback outlives the reference parameter.
  side.open_writer = [database]() -> std::unique_ptr<SampleWriter> {
    return std::make_unique<SqliteSampleWriter>(database);
  };
  side.journal_bytes = [wal = fs::path(database.string() + "-wal")]() {
    std::error_code missing;
    const std::uintmax_t size = fs::file_size(wal, missing);
    // No WAL file: the last connection closed, checkpointed it all and removed it.
    return missing ? std::uintmax_t{0} : size;
  };
  return side;
}

}  // namespace desk_load
