// The lookups end to end over the SQLite stand-in host on the headless
// screen, at growing store sizes: opening a positioned list up to its first
// painted window, paging, reloading, the edges and choosing; the patient
// sample lookup for a technician who sees all and a restricted one; result
// record filtering; and the floor a PgDn is measured against.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_host.h"
#include "bench_stores.h"
#include "common/host_record.h"
#include "host/store/database.h"
#include "host/store/database_builder.h"
#include "hostapi/common_services.h"
#include "hostapi/proc_catalog.h"
#include "hostapi/record_manager.h"
#include "hostapi/settings_store.h"
#include "lablookup.h"

namespace {

constexpr TsKey kPgDn = TS_KEY_PGDN;

// One read of the store outside the stand-in: the sample ID and patient in the
// middle of the sample-ID order.
struct Middle {
  std::string sample_id;
  std::string pid;
  uint32_t sample = 0;
};

Middle read_middle(const std::string& path) {
  Middle middle;
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db,
                     // The demo numbers its samples in ID order: the middle unique
                     // is the middle ID, found by the index, not by a scan.
                     "SELECT s.sample_id, p.pid, s.unique_id FROM sample s JOIN patient p"
                     " ON p.unique_id = s.patient_unique WHERE s.unique_id >="
                     " (SELECT (min(unique_id) + max(unique_id)) / 2 FROM sample)"
                     " ORDER BY s.unique_id LIMIT 1",
                     -1, &statement, nullptr);
  if (sqlite3_step(statement) == SQLITE_ROW) {
    middle.sample_id = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    middle.pid = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    middle.sample = static_cast<uint32_t>(sqlite3_column_int64(statement, 2));
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return middle;
}

// Google Benchmark calls a case several times while it settles its
// iteration count; the middle of a store is read once.
Middle middle_of(const std::string& path) {
  static std::map<std::string, Middle> known;
  const auto found = known.find(path);
  if (found != known.end()) return found->second;
  return known[path] = read_middle(path);
}

// The benchmark's host on the cached store of state.range(0) samples.
struct StoreRun {
  bench::BenchHost host;
  Middle middle;
  bool ready = false;

  explicit StoreRun(benchmark::State& state) {
    std::string error;
    const std::string path = bench::cached_store(state.range(0), error);
    if (path.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    host.use_store(path);
    middle = middle_of(path);
    ready = !middle.sample_id.empty();
    if (!ready) state.SkipWithError("the store has no samples");
  }
};

void report(benchmark::State& state) {
  state.counters["peak_MiB"] = bench::peak_memory_mib();
}

// lookup_sample at the typed middle ID, then `keys` (the list ends as with
// Escape when they run out).
void sample_lookup(benchmark::State& state, std::initializer_list<TsKey> keys) {
  StoreRun run(state);
  if (!run.ready) return;
  const std::string& id = run.middle.sample_id;
  for (auto _ : state) {
    run.host.press(keys);
    benchmark::DoNotOptimize(
        lookup_sample(run.host.context(), 0, id.c_str(), static_cast<int32_t>(id.size()), 0));
  }
  report(state);
}

void BM_SampleLookup_OpenAtTypedId(benchmark::State& state) {
  sample_lookup(state, {});
}
void BM_SampleLookup_OpenThenPgDnTen(benchmark::State& state) {
  sample_lookup(state, {kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn});
}
void BM_SampleLookup_OpenThenEndHome(benchmark::State& state) {
  sample_lookup(state, {TS_KEY_END, TS_KEY_HOME});
}
// Ten Ups reach the top line from the middle; the next five ask the store,
// as do five Downs at the bottom after nineteen inside the window.
void BM_SampleLookup_OpenThenEdges(benchmark::State& state) {
  std::vector<TsKey> keys(15, TS_KEY_UP);
  keys.insert(keys.end(), 24, TS_KEY_DOWN);
  StoreRun run(state);
  if (!run.ready) return;
  const std::string& id = run.middle.sample_id;
  for (auto _ : state) {
    for (const TsKey key : keys) run.host.press({key});
    benchmark::DoNotOptimize(
        lookup_sample(run.host.context(), 0, id.c_str(), static_cast<int32_t>(id.size()), 0));
  }
  report(state);
}
void BM_SampleLookup_OpenThenChoose(benchmark::State& state) {
  sample_lookup(state, {TS_KEY_DOWN, TS_KEY_ENTER});
}

void BM_SampleLookup_OpenAtRemembered(benchmark::State& state) {
  StoreRun run(state);
  if (!run.ready) return;
  char value[16];
  std::snprintf(value, sizeof value, "%X", run.middle.sample);
  WriteSetting("L_samall:1A2B3C4D", value);
  for (auto _ : state)
    benchmark::DoNotOptimize(lookup_sample(run.host.context(), 0, nullptr, 0, 0));
  report(state);
}

void BM_SampleLookup_OpenAtLast(benchmark::State& state) {
  StoreRun run(state);
  if (!run.ready) return;
  WriteSetting("L_samall:1A2B3C4D", "0");  // no such sample: the default start
  for (auto _ : state)
    benchmark::DoNotOptimize(lookup_sample(run.host.context(), 0, nullptr, 0, 0));
  report(state);
}

void patient_lookup(benchmark::State& state, bool by_name, std::initializer_list<TsKey> keys) {
  StoreRun run(state);
  if (!run.ready) return;
  const std::string text = by_name ? "Miller" : run.middle.pid;
  for (auto _ : state) {
    run.host.press(keys);
    const auto length = static_cast<int32_t>(text.size());
    benchmark::DoNotOptimize(by_name
                                 ? lookup_patient_name(run.host.context(), text.c_str(), length)
                                 : lookup_patient_PID(run.host.context(), text.c_str(), length, 0));
  }
  report(state);
}

void BM_PatientByPid_OpenAtTypedPid(benchmark::State& state) {
  patient_lookup(state, false, {});
}
void BM_PatientByPid_OpenThenPgDnTen(benchmark::State& state) {
  patient_lookup(state, false,
                 {kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn});
}
void BM_PatientByName_OpenAtTypedName(benchmark::State& state) {
  patient_lookup(state, true, {});
}
void BM_PatientByName_OpenThenPgDnTen(benchmark::State& state) {
  patient_lookup(state, true,
                 {kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn});
}

void BM_PatientByPid_OpenThenEndHome(benchmark::State& state) {
  patient_lookup(state, false, {TS_KEY_END, TS_KEY_HOME});
}
void BM_PatientByPid_OpenThenChoose(benchmark::State& state) {
  patient_lookup(state, false, {TS_KEY_DOWN, TS_KEY_ENTER});
}

// Without typed text: at the remembered patient (the middle sample's), or
// at the first patient when none is remembered.
void patient_lookup_untyped(benchmark::State& state, bool remembered) {
  StoreRun run(state);
  if (!run.ready) return;
  const std::string pid = run.middle.pid;
  // A choice made by an exact match writes the remembered patient.
  if (remembered) {
    lookup_patient_PID(run.host.context(), pid.c_str(), static_cast<int32_t>(pid.size()), 1);
  } else {
    WriteSetting("L_pat:1A2B3C4D", "0");  // no such patient: the default start
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(lookup_patient_PID(run.host.context(), nullptr, 0, 0));
  report(state);
}
void BM_PatientByPid_OpenAtRemembered(benchmark::State& state) {
  patient_lookup_untyped(state, true);
}
void BM_PatientByPid_OpenAtFirst(benchmark::State& state) {
  patient_lookup_untyped(state, false);
}

// The demo's patient 00000005 has 20 and more visits.
void BM_VisitLookup_Open(benchmark::State& state) {
  StoreRun run(state);
  if (!run.ready) return;
  for (auto _ : state) benchmark::DoNotOptimize(lookup_patient_visit(run.host.context(), 5));
  report(state);
}

// The floor of a PgDn: twenty indexed next-row steps with the patient's name
// joined, in one read transaction, on the same file.
void BM_Floor_TwentyNextRowsInOneReadTransaction(benchmark::State& state) {
  std::string error;
  const std::string path = bench::cached_store(state.range(0), error);
  if (path.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  const Middle middle = middle_of(path);
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* next = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT s.unique_id, s.sample_id, s.sample_date, s.state, p.last_name,"
                     " p.first_name, p.middle_initial FROM sample s JOIN patient p"
                     " ON p.unique_id = s.patient_unique WHERE s.sample_id > ?1"
                     " ORDER BY s.sample_id LIMIT 1",
                     -1, &next, nullptr);
  for (auto _ : state) {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    std::string key = middle.sample_id;
    for (int row = 0; row < 20; ++row) {
      sqlite3_bind_text(next, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      if (sqlite3_step(next) == SQLITE_ROW) {
        key = reinterpret_cast<const char*>(sqlite3_column_text(next, 1));
        benchmark::DoNotOptimize(sqlite3_column_text(next, 4));
      }
      sqlite3_reset(next);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3_finalize(next);
  sqlite3_close(db);
  report(state);
}

// A store of one patient with 400 samples of 20 procedures each, a catalogue
// with confidential procedures and panels, and two technicians.
std::string patient_sample_store() {
  const std::string path = (bench::cache_directory() / "patient400-v2.db").string();
  if (std::filesystem::exists(path)) return path;
  std::filesystem::create_directories(bench::cache_directory());
  if (!host::store::create_database_file(path).empty()) return "";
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
        std::snprintf(row, sizeof row, "INSERT INTO panel_member VALUES (%d, %d, %d);", p, m,
                      p - m * 2);
        sql += row;
      }
    }
  }
  for (int s = 1; s <= 400; ++s) {
    std::snprintf(row, sizeof row, "INSERT INTO sample VALUES (%d, 'S%09d', 1, %d, 0);", s, s,
                  s % 9 == 0 ? 0 : 20200000 + s);
    sql += row;
    for (int k = 1; k <= 20; ++k) {
      std::snprintf(row, sizeof row, "INSERT INTO sample_proc VALUES (%d, %d, %d, 0);", s, k,
                    1 + (s + k) % 40);
      sql += row;
    }
  }
  sql += "COMMIT;";
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  const bool filled = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  if (!filled) std::filesystem::remove(path);
  return filled ? path : "";
}

void patient_sample_lookup(benchmark::State& state, const char (&tech)[5]) {
  const std::string path = patient_sample_store();
  if (path.empty()) {
    state.SkipWithError("cannot make the patient sample store");
    return;
  }
  bench::BenchHost host;
  host.use_store(path);
  host.set_tech_code(tech);
  RecordCall(RECORD_OPEN, GetFilePath(), 0);  // the host keeps the technician file open
  for (auto _ : state) {
    host.press({kPgDn, kPgDn, TS_KEY_ENTER});
    benchmark::DoNotOptimize(lookup_patient_sample(host.context(), 1, 0, 0));
  }
  char scratch[TECHNICIAN_RECORD_SIZE] = {};
  RecordCall(RECORD_CLOSE, scratch, 0);
  report(state);
}

// Open, two PgDn and a choice: 60 lines built, each with a fresh context.
void BM_PatientSample_SeesAll_OpenPgDnTwiceChoose(benchmark::State& state) {
  patient_sample_lookup(state, "ADMN");
}
void BM_PatientSample_Restricted_OpenPgDnTwiceChoose(benchmark::State& state) {
  patient_sample_lookup(state, "LAB1");
}

// ModifyResultRecord over a record of state.range(0) entries, a fifth of
// them panels, for a restricted technician.
void BM_ModifyResultRecord(benchmark::State& state) {
  const std::string path = patient_sample_store();
  if (path.empty()) {
    state.SkipWithError("cannot make the patient sample store");
    return;
  }
  bench::BenchHost host;
  host.use_store(path);
  const auto entries = static_cast<std::size_t>(state.range(0));
  std::vector<unsigned char> pristine(10 + 15 * entries, 0);
  common::write_u16le(pristine.data(), 8, static_cast<uint16_t>(entries));
  for (std::size_t k = 0; k < entries; ++k) {
    common::write_u16le(pristine.data(), 10 + 15 * k, static_cast<uint16_t>(1 + k % 40));
  }
  if (SetConCheckInfo(0, "LAB1", nullptr, 0, 0) != 2) {
    state.SkipWithError(GetConCheckError());
    return;
  }
  ProcCatalog* catalog = nullptr;
  OpenProcCatalog(&catalog);
  std::vector<unsigned char> record;
  for (auto _ : state) {
    record = pristine;
    benchmark::DoNotOptimize(ModifyResultRecord(record.data(), catalog));
  }
  CloseProcCatalog(catalog);
  report(state);
}

void sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->RangeMultiplier(10)->Range(10'000, 1'000'000)->Unit(benchmark::kMicrosecond);
  if (std::getenv("LABLOOKUP_BENCH_HUGE") != nullptr) benchmark->Arg(10'000'000);
}

}  // namespace

BENCHMARK(BM_Floor_TwentyNextRowsInOneReadTransaction)->Apply(sizes);
BENCHMARK(BM_SampleLookup_OpenAtTypedId)->Apply(sizes);
BENCHMARK(BM_SampleLookup_OpenAtRemembered)->Apply(sizes);
BENCHMARK(BM_SampleLookup_OpenAtLast)->Apply(sizes);
BENCHMARK(BM_SampleLookup_OpenThenPgDnTen)->Apply(sizes);
BENCHMARK(BM_SampleLookup_OpenThenEndHome)->Apply(sizes);
BENCHMARK(BM_SampleLookup_OpenThenEdges)->Apply(sizes);
BENCHMARK(BM_SampleLookup_OpenThenChoose)->Apply(sizes);
BENCHMARK(BM_PatientByPid_OpenAtTypedPid)->Apply(sizes);
BENCHMARK(BM_PatientByPid_OpenThenPgDnTen)->Apply(sizes);
BENCHMARK(BM_PatientByPid_OpenAtRemembered)->Apply(sizes);
BENCHMARK(BM_PatientByPid_OpenAtFirst)->Apply(sizes);
BENCHMARK(BM_PatientByPid_OpenThenEndHome)->Apply(sizes);
BENCHMARK(BM_PatientByPid_OpenThenChoose)->Apply(sizes);
BENCHMARK(BM_PatientByName_OpenAtTypedName)->Apply(sizes);
BENCHMARK(BM_PatientByName_OpenThenPgDnTen)->Apply(sizes);
BENCHMARK(BM_VisitLookup_Open)->Apply(sizes);
BENCHMARK(BM_PatientSample_SeesAll_OpenPgDnTwiceChoose)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PatientSample_Restricted_OpenPgDnTwiceChoose)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModifyResultRecord)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
