// The generated demo stores the benchmarks run over: made once per size into
// a cache folder and reused by every later run.
#ifndef BENCH_BENCH_STORES_H
#define BENCH_BENCH_STORES_H

#include <cstdint>
#include <filesystem>
#include <string>

namespace bench {

// $LABLOOKUP_BENCH_CACHE, else the build's bench-cache folder.
std::filesystem::path cache_directory();

// The demo store of `samples` samples (seed 1), generated on first use; ""
// with `error` set when it cannot be made.
std::string cached_store(int64_t samples, std::string& error);

// A store of one patient (unique 1) with 400 samples of 20 procedures
// each, stored one after another, a catalogue with confidential procedures
// and panels, and two technicians: ADMN sees all, LAB1 is restricted. ""
// when it cannot be made.
std::string patient_sample_store();

// Two patients whose samples are spread over the whole demo store of
// `samples` samples: every sample-ID range holds some of theirs, among other
// patients' samples, so that their lists are read from pages far apart.
struct SpreadPatients {
  std::string path;   // "" when the store cannot be made
  uint32_t few = 0;   // a patient of kFewSpreadSamples samples
  uint32_t many = 0;  // a patient of kManySpreadSamples samples
};
inline constexpr int64_t kSpreadStoreSamples = 1'000'000;
inline constexpr int64_t kFewSpreadSamples = 2'000;
inline constexpr int64_t kManySpreadSamples = 20'000;
SpreadPatients spread_patient_store(std::string& error);

// The process's peak resident set (VmHWM), in MiB; 0 when unknown.
double peak_memory_mib();

}  // namespace bench

#endif
