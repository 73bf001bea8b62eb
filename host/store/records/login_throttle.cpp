// The throttle's numbers, in 64-bit arithmetic that never overflows: each
// subtraction is made only where its operands' signs allow it.
#include "host/store/records/login_throttle.h"

#include <algorithm>
#include <limits>

namespace host::store {
namespace {

constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
// Doublings past which the delay is kLongestLoginDelaySeconds whatever the
// first: the shift stays far inside 64 bits.
constexpr std::int64_t kMostDoublings = 32;
static_assert(kFirstLoginDelaySeconds > 0 && kFirstLoginDelaySeconds < (std::int64_t{1} << 30));

}  // namespace

std::int64_t login_delay(std::int64_t failures) {
  if (failures <= kFreeLoginFailures) return 0;
  const std::int64_t doublings = failures - kFreeLoginFailures - 1;
  if (doublings >= kMostDoublings) return kLongestLoginDelaySeconds;
  return std::min(kLongestLoginDelaySeconds, kFirstLoginDelaySeconds << doublings);
}

ThrottleState throttle_state(const std::optional<ThrottleRow>& row, std::int64_t now) {
  if (!row || !row->failures || !row->next_check || *row->failures < 0) return {};
  const std::int64_t next = *row->next_check;
  // now is past 1970: now - kLoginMemorySeconds cannot overflow, nor can
  // next - now once next is past now.
  if (next < now - kLoginMemorySeconds) return {};
  ThrottleState state{*row->failures, 0};
  if (next > now && next - now <= login_delay(state.failures)) state.wait_seconds = next - now;
  return state;
}

FailedRow after_failure(const ThrottleState& state, std::int64_t now) {
  const std::int64_t failures = state.failures == kLargest ? kLargest : state.failures + 1;
  const std::int64_t delay = login_delay(failures);
  return {failures, now > kLargest - delay ? kLargest : now + delay};
}

}  // namespace host::store
