// The lookups end to end over the SQLite stand-in host on the headless
// screen, at growing store sizes: opening a positioned list up to its first
// painted window, paging, reloading, the edges and choosing; the patient
// sample lookup for a technician who sees all and a restricted one; result
// record filtering; and the floor a PgDn is measured against.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_host.h"
#include "bench_probes.h"
#include "bench_stores.h"
#include "common/host_handle.h"
#include "common/host_record.h"
#include "hostapi/common_services.h"
#include "hostapi/proc_catalog.h"
#include "hostapi/record_manager.h"
#include "hostapi/settings_store.h"
#include "lablookup.h"
#include "page_floor.h"

namespace {

constexpr TsKey kPgDn = TS_KEY_PGDN;

// Google Benchmark calls a case several times while it settles its
// iteration count; the middle of a store is read once.
bench::Middle middle_of(const std::string& path) {
  static std::map<std::string, bench::Middle> known;
  const auto found = known.find(path);
  if (found != known.end()) return found->second;
  return known[path] = bench::read_middle(path);
}

// The benchmark's host on the cached store of state.range(0) samples.
struct StoreRun {
  bench::BenchHost host;
  std::string path;
  bench::Middle middle;
  bool ready = false;

  explicit StoreRun(benchmark::State& state) {
    std::string error;
    path = bench::cached_store(state.range(0), error);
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

// A patient with 20 and more visits, found by a query: the lookup builds and
// shows the visit list, not the message for a patient without one.
void BM_VisitLookup_Open(benchmark::State& state) {
  StoreRun run(state);
  if (!run.ready) return;
  static std::map<std::string, uint32_t> known;
  const auto found = known.find(run.path);
  const uint32_t patient = found != known.end()
                               ? found->second
                               : (known[run.path] = bench::patient_with_visits(run.path, 20));
  if (patient == 0) {
    state.SkipWithError("no patient with 20 visits");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(lookup_patient_visit(run.host.context(), patient));
  report(state);
}

// The floor of a PgDn: twenty lines of the least the store's reads can be,
// from the middle sample on, in the floor's held read transaction.
void BM_Floor_TwentyNextRowsInOneReadTransaction(benchmark::State& state) {
  std::string error;
  const std::string path = bench::cached_store(state.range(0), error);
  if (path.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  const bench::Middle middle = middle_of(path);
  bench::PageFloor floor(path);
  if (!floor.error().empty()) {
    state.SkipWithError(floor.error().c_str());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(floor.run(middle.sample_id, 1));
  report(state);
}

// The patient sample lookup of `patient` on `path`, pressing `keys` each time.
void patient_sample_lookup(benchmark::State& state, const std::string& path, uint32_t patient,
                           const char (&tech)[5], std::initializer_list<TsKey> keys) {
  if (path.empty()) {
    state.SkipWithError("cannot make the patient sample store");
    return;
  }
  bench::BenchHost host;
  host.use_store(path);
  host.set_tech_code(tech);
  RecordCall(RECORD_OPEN, GetFilePath(), 0);  // the host keeps the technician file open
  for (auto _ : state) {
    host.press(keys);
    benchmark::DoNotOptimize(lookup_patient_sample(host.context(), patient, 0, 0));
  }
  char scratch[TECHNICIAN_RECORD_SIZE] = {};
  RecordCall(RECORD_CLOSE, scratch, 0);
  report(state);
}

// Open, two PgDn and a choice over the 400 samples stored one after
// another: 60 lines built, each with a fresh context.
void BM_PatientSample_SeesAll_OpenPgDnTwiceChoose(benchmark::State& state) {
  patient_sample_lookup(state, bench::patient_sample_store(), 1, "ADMN",
                        {kPgDn, kPgDn, TS_KEY_ENTER});
}
void BM_PatientSample_Restricted_OpenPgDnTwiceChoose(benchmark::State& state) {
  patient_sample_lookup(state, bench::patient_sample_store(), 1, "LAB1",
                        {kPgDn, kPgDn, TS_KEY_ENTER});
}

// The patient of state.range(0) samples: the 400 stored one after another,
// or one whose samples are spread over a big store.
void spread_sample_lookup(benchmark::State& state, std::initializer_list<TsKey> keys) {
  if (state.range(0) == 400) {
    patient_sample_lookup(state, bench::patient_sample_store(), 1, "ADMN", keys);
    return;
  }
  std::string error;
  const bench::SpreadPatients spread = bench::spread_patient_store(error);
  if (spread.path.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  const uint32_t patient = state.range(0) == bench::kFewSpreadSamples ? spread.few : spread.many;
  patient_sample_lookup(state, spread.path, patient, "ADMN", keys);
}
void BM_PatientSample_Open(benchmark::State& state) {
  spread_sample_lookup(state, {});
}
void BM_PatientSample_OpenThenPgDnTen(benchmark::State& state) {
  spread_sample_lookup(state,
                       {kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kPgDn});
}
void patient_sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(400)->Arg(bench::kFewSpreadSamples)->Arg(bench::kManySpreadSamples);
  benchmark->Unit(benchmark::kMicrosecond);
}

// ModifyResultRecord over a record of state.range(0) entries, a fifth of
// them panels, for a restricted technician.
void BM_ModifyResultRecord(benchmark::State& state) {
  const std::string path = bench::patient_sample_store();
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
  common::ProcCatalogHandle catalog;
  if (!catalog.open()) {
    state.SkipWithError("OpenProcCatalog failed");
    return;
  }
  std::vector<unsigned char> record;
  for (auto _ : state) {
    record = pristine;
    benchmark::DoNotOptimize(ModifyResultRecord(record.data(), catalog.get()));
  }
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
BENCHMARK(BM_PatientSample_Open)->Apply(patient_sizes);
BENCHMARK(BM_PatientSample_OpenThenPgDnTen)->Apply(patient_sizes);
BENCHMARK(BM_ModifyResultRecord)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
