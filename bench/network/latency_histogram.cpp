/*
 * Counts latencies in one slot per microsecond and finds percentiles by adding up the slots from
 * the lowest. Latencies past the ceiling share the last slot while the maximum is kept unclamped,
 * so max() can exceed every percentile.
 */
#include "latency_histogram.h"

#include <algorithm>
#include <cmath>

namespace pgnet {

// One slot more than the ceiling, since both 0 and the ceiling have their own.
LatencyHistogram::LatencyHistogram(std::uint32_t ceiling_us) : counts_(ceiling_us + 1, 0) {}

void LatencyHistogram::add(std::uint64_t microseconds) {
  const std::uint64_t slot = std::min<std::uint64_t>(microseconds, counts_.size() - 1);
  ++counts_[slot];
  ++total_;
  max_ = std::max(max_, microseconds);
}

std::uint64_t LatencyHistogram::percentile(double fraction) const {
  if (total_ == 0) return 0;
  // Nearest rank: the ceil(fraction * n)-th smallest sample, at least the first.
  const double wanted = std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(total_));
  // Of 10 samples, 0.99 gives ceil(9.9), rank 10; fraction 0 gives 0, raised to rank 1.
  const std::uint64_t rank = std::max<std::uint64_t>(1, static_cast<std::uint64_t>(wanted));
  std::uint64_t seen = 0;
  for (std::uint64_t slot = 0; slot < counts_.size(); ++slot) {
    seen += counts_[slot];
    if (seen >= rank) return slot;
  }
  return counts_.size() - 1;
}

}  // namespace pgnet
