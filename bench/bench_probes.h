// Reads of a benchmark store outside the stand-in, each by an index: where
// in the store a benchmark starts.
#ifndef BENCH_BENCH_PROBES_H
#define BENCH_BENCH_PROBES_H

#include <cstdint>
#include <string>

namespace bench {

// The sample in the middle of the sample-ID order, with its patient's PID.
struct Middle {
  std::string sample_id;
  std::string pid;
  uint32_t sample = 0;  // 0: the store has no samples
};
Middle read_middle(const std::string& path);

// The first patient (by unique) with at least `visits` visits; 0 if none.
uint32_t patient_with_visits(const std::string& path, int visits);

}  // namespace bench

#endif
