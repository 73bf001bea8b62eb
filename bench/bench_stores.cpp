// Generating and finding the cached benchmark stores.
#include "bench_stores.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <sqlite3.h>

#include "host/demo/demo_generator.h"
#include "host/store/sqlite/database_builder.h"

namespace bench {
namespace {

// Bumped when the generator's content changes, so old cached stores are not used.
constexpr const char* kCacheVersion = "v3";  // the schema version of the stores
// Goes into both the file name and the generator's options, so another seed gets a file of its own
// beside "demo-v3-seed1-1000000.db".
constexpr uint64_t kSeed = 1;

// Runs `sql` on the file; false when any of it fails.
bool run_sql(const std::filesystem::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  const bool done = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  // Closed after a failed open too, since SQLite usually hands back a handle even then. Closing
  // also rolls back a transaction whose COMMIT was not reached because an earlier statement
  // failed.
  sqlite3_close(db);
  return done;
}

int64_t count_of(const std::filesystem::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_stmt* statement = nullptr;
  // Stays -1 when the open, the prepare or the step fails, which keeps a failure apart from a true
  // count of 0.
  int64_t count = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    count = sqlite3_column_int64(statement, 0);
  }
  // Finalized before the close, because sqlite3_close refuses a connection that still has a
  // statement.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return count;
}

// The patients added to the spread store, after the demo's own.
constexpr uint32_t kFewPatient = 900'001;
constexpr uint32_t kManyPatient = 900'002;

}  // namespace

std::filesystem::path cache_directory() {
  const char* configured = std::getenv("LABLOOKUP_BENCH_CACHE");
  // A variable that is set but empty counts as unset.
  return configured != nullptr && *configured != '\0' ? configured : LABLOOKUP_BENCH_DEFAULT_CACHE;
}

std::string cached_store(int64_t samples, std::string& error) {
  const std::filesystem::path directory = cache_directory();
  std::string name = "demo-";
  name.append(kCacheVersion).append("-seed").append(std::to_string(kSeed));
  name.append("-").append(std::to_string(samples)).append(".db");
  const std::filesystem::path store = directory / name;
  // An existing file is taken by its name alone, without a look inside, so only a finished store
  // may ever bear this name.
  if (std::filesystem::exists(store)) return store.string();
  std::error_code ignored;
  std::filesystem::create_directories(directory, ignored);
  // Made under a name of its own and renamed, so an interrupted run leaves no
  // half-filled store under the cached name.
  const std::filesystem::path partial =
      store.string().append(".partial-").append(std::to_string(getpid()));
  host::store::DemoOptions options;
  options.seed = kSeed;
  options.samples = samples;
  error = host::store::generate_demo_database(partial.string(), options);
  if (!error.empty()) return "";
  // Both names lie in the same directory, so the rename swaps the finished file in whole.
  // Processes generating at the same time write to separate partial files, and the last rename
  // wins.
  std::filesystem::rename(partial, store);
  return store.string();
}

std::string patient_sample_store() {
  const std::filesystem::path path = cache_directory() / "patient400-v3.db";
  if (std::filesystem::exists(path)) return path.string();
  std::filesystem::create_directories(cache_directory());
  if (!host::store::create_database_file(path.string()).empty()) return "";
  // All rows go into one transaction, as some 8,500 separate inserts would otherwise each commit
  // on their own.
  std::string sql =
      "BEGIN; INSERT INTO id_format VALUES ('sample', 10, 3);"
      "INSERT INTO patient (unique_id, pid, last_name) VALUES (1, '00000001', 'Bench');"
      "INSERT INTO passwds (tech_code, name, flags) VALUES ('LAB1', 'Restricted', 0),"
      " ('ADMN', 'Allowed', 536870912);";
  char row[200];
  for (int p = 1; p <= 40; ++p) {
    std::snprintf(row, sizeof row, "INSERT INTO proc VALUES (%d, 'P%02d', '', %d, %d);", p, p,
                  p % 10 == 0 ? 6 : 1, p % 7 == 0 ? 4 : 0);
    sql += row;
    if (p % 10 == 0) {
      for (int m = 1; m <= 4; ++m) {
        // Panel 10 gets members 8, 6, 4 and 2. The offsets 2 to 8 never reach another multiple of
        // 10, so no panel contains a panel.
        std::snprintf(row, sizeof row, "INSERT INTO panel_member VALUES (%d, %d, %d);", p, m,
                      p - m * 2);
        sql += row;
      }
    }
  }
  for (int s = 1; s <= 400; ++s) {
    // The fourth value is 0 for every ninth sample, 44 of the 400; the others count up from
    // 20200001.
    std::snprintf(row, sizeof row, "INSERT INTO sample VALUES (%d, 'S%09d', 1, %d, 0);", s, s,
                  s % 9 == 0 ? 0 : 20200000 + s);
    sql += row;
    for (int k = 1; k <= 20; ++k) {
      // Twenty consecutive procedures, wrapping after 40: sample 1 gets 3 to 22, sample 30 gets 32
      // to 40 and then 1 to 11. As 20 is less than 40, none repeats within a sample.
      std::snprintf(row, sizeof row, "INSERT INTO sample_proc VALUES (%d, %d, %d, 0);", s, k,
                    1 + (s + k) % 40);
      sql += row;
    }
  }
  sql += "COMMIT;";
  if (run_sql(path, sql)) return path.string();
  // The file was created under its final name, so it has to go after a failure, or the next call
  // would find it and return it as a finished store.
  std::filesystem::remove(path);
  return "";
}

SpreadPatients spread_patient_store(std::string& error) {
  const std::string demo = cached_store(kSpreadStoreSamples, error);
  if (demo.empty()) return {};
  const std::filesystem::path store =
      cache_directory() / ("spread-" + std::filesystem::path(demo).filename().string());
  const SpreadPatients spread{store.string(), kFewPatient, kManyPatient};
  if (std::filesystem::exists(store)) return spread;
  const std::filesystem::path partial =
      store.string().append(".partial-").append(std::to_string(getpid()));
  // Overwrites what an interrupted process with the same process ID may have left.
  std::filesystem::copy_file(demo, partial, std::filesystem::copy_options::overwrite_existing);
  // The demo's uniques run 1..N in sample-ID order: every 500th sample (from
  // the 7th) becomes the first patient's, every 50th the second's. Their
  // name keys are made by the store's first open.
  const std::string sql =
      "BEGIN;"
      "INSERT INTO patient (unique_id, pid, last_name, first_name) VALUES"
      " (" +
      std::to_string(kFewPatient) +
      ", '99999998', 'Spread', 'Few'),"
      " (" +
      std::to_string(kManyPatient) +
      ", '99999999', 'Spread', 'Many');"
      "UPDATE sample SET patient_unique = " +
      std::to_string(kFewPatient) +
      " WHERE unique_id % 500 = 7;"
      "UPDATE sample SET patient_unique = " +
      std::to_string(kManyPatient) +
      " WHERE unique_id % 50 = 0;"
      "COMMIT;";
  const auto samples_of = [&](uint32_t patient) {
    return count_of(
        partial, "SELECT count(*) FROM sample WHERE patient_unique = " + std::to_string(patient));
  };
  // An UPDATE that matches too few rows still succeeds, so the counts are checked as well:
  // 1,000,000 / 500 = 2,000 and 1,000,000 / 50 = 20,000. The two sets cannot overlap, since a
  // unique of the form 500n + 7 is never a multiple of 50. A count of -1 fails the check too.
  if (!run_sql(partial, sql) || samples_of(kFewPatient) != kFewSpreadSamples ||
      samples_of(kManyPatient) != kManySpreadSamples) {
    std::filesystem::remove(partial);
    error = "cannot spread two patients' samples over " + demo;
    return {};
  }
  std::filesystem::rename(partial, store);
  return spread;
}

double peak_memory_mib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // The number starts after the six characters of "VmHWM:"; strtod skips the blanks before it
    // and stops at the unit. The kernel reports kB of 1,024 bytes, so 2048 kB gives 2.0.
    if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  }
  return 0;
}

}  // namespace bench
