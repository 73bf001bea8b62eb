// Cursor moves of the sample store through its C interface, at 10^4, 10^5 and
// 10^6 samples: seek, next and prev in each order, so that the cost per move
// can be seen to follow the B-tree's depth and not the store's size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_stores.h"
#include "common/host_handle.h"
#include "host/demo/demo_names.h"
#include "host/store/shared_connection.h"
#include "host/store/store_config.h"
#include "hostapi/sample_store.h"

namespace {

constexpr std::size_t kKeyCount = 4096;  // a power of two: the key index is masked

// A key as the host passes it: blank-padded to the key's width, then NULs.
using Key = std::array<char, 48>;

Key make_key(const std::string& text) {
  Key key;
  key.fill(' ');
  key.back() = '\0';
  text.copy(key.data(), std::min(text.size(), key.size() - 1));
  return key;
}

// Opens `store` on the cached store of `state.range(0)` samples; false, with
// the benchmark skipped, when that cannot be done.
bool open_cached_store(benchmark::State& state, common::SampleStoreHandle& store) {
  std::string error;
  const std::string path = bench::cached_store(state.range(0), error);
  if (path.empty()) {
    state.SkipWithError(error.c_str());
    return false;
  }
  host::store::StoreConfig config;
  config.database = path;
  config.context = 0x1A2B3C4D;  // as a host sets it; unset, every call asks for the terminal
  host::store::configure(config);
  if (!store.open()) {
    state.SkipWithError("OpenSampleStore failed");
    return false;
  }
  return true;
}

// Keys spread over the whole order, past its end too: PIDs of the demo
// (from 00001001 up, about two numbers a patient), names of its pools, sample
// IDs of its years.
std::vector<Key> pid_keys(int64_t samples) {
  std::mt19937_64 random(7);
  const uint64_t range = 2 * static_cast<uint64_t>(samples / 5) + 1000;
  std::vector<Key> keys;
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    std::string pid = std::to_string(1000 + random() % range);
    pid.insert(0, 8 - pid.size(), '0');
    keys.push_back(make_key(pid));
  }
  return keys;
}

std::vector<Key> name_keys() {
  std::mt19937_64 random(7);
  const auto last_names = host::store::demo_last_names();
  const auto first_names = host::store::demo_first_names();
  std::vector<Key> keys;
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    std::string key(last_names[random() % last_names.size()]);
    key.append(", ").append(first_names[random() % first_names.size()].substr(0, 2));
    keys.push_back(make_key(key));
  }
  return keys;
}

std::vector<Key> sample_keys(int64_t samples) {
  std::mt19937_64 random(7);
  const uint64_t per_year = static_cast<uint64_t>(samples) / 8 + 1;
  std::vector<Key> keys;
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    std::string number = std::to_string(1 + random() % per_year);
    number.insert(0, 7 - number.size(), '0');
    std::string id = "S";
    id.append(std::to_string(19 + random() % 8)).append(number);
    keys.push_back(make_key(id));
  }
  return keys;
}

// Timings of moves that fail would say nothing: check the first one.
bool first_move_ok(benchmark::State& state, int32_t result, const char* what) {
  if (result != 0) state.SkipWithError(what);
  return result == 0;
}

void report(benchmark::State& state) {
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations());
}

void seek_patient(benchmark::State& state, int32_t order) {
  common::SampleStoreHandle store;
  if (!open_cached_store(state, store)) return;
  const std::vector<Key> keys = order == PATIENT_ORDER_PID ? pid_keys(state.range(0)) : name_keys();
  if (!first_move_ok(state, SeekPatient(store.get(), order, keys[0].data()), "SeekPatient failed"))
    return;
  std::size_t next = 0;
  for (auto _ : state) {
    const int32_t result = SeekPatient(store.get(), order, keys[next++ % kKeyCount].data());
    benchmark::DoNotOptimize(result);
  }
  report(state);
}

// One step a move; at either end of the order, back to the other end (rare).
void step_patient(benchmark::State& state, int32_t order, bool forward) {
  common::SampleStoreHandle store;
  if (!open_cached_store(state, store)) return;
  const std::vector<Key> keys = order == PATIENT_ORDER_PID ? pid_keys(state.range(0)) : name_keys();
  if (!first_move_ok(state, SeekPatient(store.get(), order, keys[0].data()), "SeekPatient failed"))
    return;
  for (auto _ : state) {
    const int32_t step =
        forward ? NextPatient(store.get(), order) : PrevPatient(store.get(), order);
    if (step != 0 && forward) FirstPatient(store.get(), order);
    if (step != 0 && !forward) LastPatient(store.get(), order);
  }
  report(state);
}

void seek_sample(benchmark::State& state) {
  common::SampleStoreHandle store;
  if (!open_cached_store(state, store)) return;
  const std::vector<Key> keys = sample_keys(state.range(0));
  if (!first_move_ok(state, SeekSample(store.get(), keys[0].data()), "SeekSample failed")) return;
  std::size_t next = 0;
  for (auto _ : state) {
    const int32_t result = SeekSample(store.get(), keys[next++ % kKeyCount].data());
    benchmark::DoNotOptimize(result);
  }
  report(state);
}

void step_sample(benchmark::State& state, bool forward) {
  common::SampleStoreHandle store;
  if (!open_cached_store(state, store)) return;
  if (!first_move_ok(state, SeekSample(store.get(), sample_keys(state.range(0))[0].data()),
                     "SeekSample failed")) {
    return;
  }
  for (auto _ : state) {
    const int32_t step = forward ? NextSample(store.get()) : PrevSample(store.get());
    if (step != 0 && forward) FirstSample(store.get());
    if (step != 0 && !forward) LastSample(store.get());
  }
  report(state);
}

void BM_SeekPatientByPid(benchmark::State& state) {
  seek_patient(state, PATIENT_ORDER_PID);
}
void BM_NextPatientByPid(benchmark::State& state) {
  step_patient(state, PATIENT_ORDER_PID, true);
}
void BM_PrevPatientByPid(benchmark::State& state) {
  step_patient(state, PATIENT_ORDER_PID, false);
}
void BM_SeekPatientByName(benchmark::State& state) {
  seek_patient(state, PATIENT_ORDER_NAME);
}
void BM_NextPatientByName(benchmark::State& state) {
  step_patient(state, PATIENT_ORDER_NAME, true);
}
void BM_PrevPatientByName(benchmark::State& state) {
  step_patient(state, PATIENT_ORDER_NAME, false);
}
void BM_SeekSample(benchmark::State& state) {
  seek_sample(state);
}
void BM_NextSample(benchmark::State& state) {
  step_sample(state, true);
}
void BM_PrevSample(benchmark::State& state) {
  step_sample(state, false);
}

// Samples in the store; patients are about a fifth of them.
void sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->RangeMultiplier(10)->Range(10'000, 1'000'000)->Complexity();
}

BENCHMARK(BM_SeekPatientByPid)->Apply(sizes);
BENCHMARK(BM_NextPatientByPid)->Apply(sizes);
BENCHMARK(BM_PrevPatientByPid)->Apply(sizes);
BENCHMARK(BM_SeekPatientByName)->Apply(sizes);
BENCHMARK(BM_NextPatientByName)->Apply(sizes);
BENCHMARK(BM_PrevPatientByName)->Apply(sizes);
BENCHMARK(BM_SeekSample)->Apply(sizes);
BENCHMARK(BM_NextSample)->Apply(sizes);
BENCHMARK(BM_PrevSample)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
