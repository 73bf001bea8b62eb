// Round-trip latencies in whole microseconds, kept as counts per microsecond
// so that a run of any length costs the same fixed memory and its
// percentiles stay exact to the microsecond below the ceiling.
#ifndef BENCH_NETWORK_LATENCY_HISTOGRAM_H
#define BENCH_NETWORK_LATENCY_HISTOGRAM_H

#include <cstdint>
#include <vector>

namespace pgnet {

class LatencyHistogram {
 public:
  // Latencies at or above `ceiling_us` are counted at the ceiling.
  explicit LatencyHistogram(std::uint32_t ceiling_us = 1'000'000);

  void add(std::uint64_t microseconds);
  std::uint64_t count() const { return total_; }
  // The smallest latency that `fraction` (0 to 1) of the samples do not
  // exceed (nearest rank); 0 when there are none.
  std::uint64_t percentile(double fraction) const;
  std::uint64_t max() const { return max_; }

 private:
  std::vector<std::uint64_t> counts_;
  std::uint64_t total_ = 0;
  std::uint64_t max_ = 0;
};

}  // namespace pgnet

#endif
