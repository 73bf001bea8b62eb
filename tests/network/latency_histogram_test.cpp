/*
 * Checks a histogram built with a ceiling of 1000: its count, its percentiles and its maximum. One
 * test runs a table of cases, each against a new histogram so that no samples carry over. The
 * other covers the empty histogram and a sample far above the ceiling.
 */
#include "latency_histogram.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct PercentileCase {
  const char* name;
  std::vector<std::uint64_t> samples;
  double fraction;
  std::uint64_t expected;
};

// Nearest rank over 1..100 µs and a few edges where an off-by-one shows.
TEST(LatencyHistogram, PercentilesAreNearestRank) {
  std::vector<std::uint64_t> one_to_hundred;
  // Added largest first, so the result cannot lean on samples arriving sorted. The unsigned
  // counter ends at 0, before it could wrap.
  for (std::uint64_t value = 100; value >= 1; --value) one_to_hundred.push_back(value);
  const PercentileCase cases[] = {
      {"median of 1..100", one_to_hundred, 0.50, 50},
      {"p99 of 1..100", one_to_hundred, 0.99, 99},
      {"p100 of 1..100", one_to_hundred, 1.0, 100},
      {"p0 is the smallest", one_to_hundred, 0.0, 1},
      {"one sample", {7}, 0.99, 7},
      {"zero latency counts", {0, 0, 5}, 0.5, 0},
      {"above the ceiling sits at it", {3, 5000}, 1.0, 1000},
  };
  for (const PercentileCase& test : cases) {
    pgnet::LatencyHistogram histogram(1000);
    for (std::uint64_t sample : test.samples) histogram.add(sample);
    EXPECT_EQ(histogram.count(), test.samples.size()) << test.name;
    EXPECT_EQ(histogram.percentile(test.fraction), test.expected) << test.name;
  }
}

TEST(LatencyHistogram, MaxIsTheTrueMaximumAndEmptyGivesZero) {
  pgnet::LatencyHistogram histogram(1000);
  EXPECT_EQ(histogram.percentile(0.5), 0u);
  EXPECT_EQ(histogram.max(), 0u);
  histogram.add(12);
  // Beyond the ceiling, where a percentile would give 1000, yet max() must keep the real value.
  histogram.add(250'000);
  EXPECT_EQ(histogram.max(), 250'000u);
}

}  // namespace
