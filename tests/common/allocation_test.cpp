// The working arrays' allocation: no array, never a throw or a crash, for a
// count no heap can hold.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "common/allocation.h"

namespace {

TEST(AllocateArray, ACountNoHeapCanHoldGivesNoArray) {
  constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
  // Byte sizes past size_t, as a large row count makes in a 32-bit build.
  std::vector<std::size_t> counts = {kMax / sizeof(uint32_t) + 1, kMax};
#if !defined(__SANITIZE_ADDRESS__)  // whose allocator stops the program instead
  // A size the new-expression accepts and only a 64-bit heap refuses.
  if (sizeof(void*) == 8) counts.push_back(kMax / sizeof(uint32_t) / 4);
#endif
  for (const std::size_t count : counts) {
    EXPECT_EQ(common::allocate_array<uint32_t>(count, "test"), nullptr) << count;
  }
}

}  // namespace
