// The demo generator's random source: a fixed algorithm with our own range
// mapping, so a seed gives the same database with every standard library.
#ifndef HOST_DEMO_DEMO_RANDOM_H
#define HOST_DEMO_DEMO_RANDOM_H

#include <cstdint>
#include <random>
#include <span>

namespace host::store {

class DemoRandom {
 public:
  explicit DemoRandom(uint64_t seed) : engine_(seed) {}

  // Uniform in [0, n); n > 0. Rejection keeps it exact, with no modulo bias.
  uint64_t below(uint64_t n) {
    const uint64_t threshold = (0 - n) % n;  // 2^64 mod n: the biased low values
    for (;;) {
      const uint64_t value = engine_();
      if (value >= threshold) return value % n;
    }
  }

  // Uniform in [low, high]; low <= high.
  int64_t between(int64_t low, int64_t high) {
    return low + static_cast<int64_t>(below(static_cast<uint64_t>(high - low) + 1));
  }

  // True `per_mille` times in a thousand.
  bool chance(unsigned per_mille) { return below(1000) < per_mille; }

  // An index into `weights`, each chosen in proportion to its weight.
  std::size_t weighted(std::span<const unsigned> weights) {
    uint64_t total = 0;
    for (const unsigned weight : weights) total += weight;
    uint64_t pick = below(total);
    for (std::size_t i = 0; i < weights.size(); ++i) {
      if (pick < weights[i]) return i;
      pick -= weights[i];
    }
    return weights.size() - 1;
  }

  template <typename T>
  const T& pick(std::span<const T> items) {
    return items[below(items.size())];
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace host::store

#endif
