// Generating and finding the cached benchmark stores.
#include "bench_stores.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "host/store/demo_generator.h"

namespace bench {
namespace {

// Bumped when the generator's content changes, so old cached stores are not used.
constexpr const char* kCacheVersion = "v2";  // the schema version of the stores
constexpr uint64_t kSeed = 1;

}  // namespace

std::filesystem::path cache_directory() {
  const char* configured = std::getenv("LABLOOKUP_BENCH_CACHE");
  return configured != nullptr && *configured != '\0' ? configured : LABLOOKUP_BENCH_DEFAULT_CACHE;
}

std::string cached_store(int64_t samples, std::string& error) {
  const std::filesystem::path directory = cache_directory();
  std::string name = "demo-";
  name.append(kCacheVersion).append("-seed").append(std::to_string(kSeed));
  name.append("-").append(std::to_string(samples)).append(".db");
  const std::filesystem::path store = directory / name;
  if (std::filesystem::exists(store)) return store.string();
  std::error_code ignored;
  std::filesystem::create_directories(directory, ignored);
  // Made under a name of its own and renamed, so an interrupted run leaves no
  // half-filled store under the cached name.
  const std::filesystem::path partial =
      store.string().append(".partial-").append(std::to_string(getpid()));
  error = host::store::generate_demo_database(partial.string(), {kSeed, samples});
  if (!error.empty()) return "";
  std::filesystem::rename(partial, store);
  return store.string();
}

double peak_memory_mib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  }
  return 0;
}

}  // namespace bench
