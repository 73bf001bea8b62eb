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

// The process's peak resident set (VmHWM), in MiB; 0 when unknown.
double peak_memory_mib();

}  // namespace bench

#endif
