// The login's throttle per technician code: a delay before a code's next
// check that grows with its failures in a row, and what a row of the
// throttle table means, read soundly whatever it holds. The server store's
// login_check() works the same numbers out in SQL
// (postgresql/login_functions.cpp); a file's login works them out here.
#ifndef HOST_STORE_RECORDS_LOGIN_THROTTLE_H
#define HOST_STORE_RECORDS_LOGIN_THROTTLE_H

#include <cstdint>
#include <optional>

#include "labhost/store_export.h"

namespace host::store {

// Failures in a row that cost no wait: a person who mistypes twice or three
// times is not held up.
inline constexpr std::int64_t kFreeLoginFailures = 3;
// The wait after the first failure past those, doubled with each further
// one up to kLongestLoginDelaySeconds: a guesser gets about one guess a
// minute per code, a person back in after a short wait.
inline constexpr std::int64_t kFirstLoginDelaySeconds = 2;
inline constexpr std::int64_t kLongestLoginDelaySeconds = 60;
// A row whose wait ended this long ago is forgotten, and pruned: failures
// long past count no more, and codes nobody has leave no lasting rows.
inline constexpr std::int64_t kLoginMemorySeconds = 3600;

// The wait after `failures` failures in a row (0 for none, or fewer than
// kFreeLoginFailures; negative counts as none).
LABHOST_STORE_API std::int64_t login_delay(std::int64_t failures);

// A row as stored: none for a value that is not an integer.
struct ThrottleRow {
  std::optional<std::int64_t> failures;
  std::optional<std::int64_t> next_check;  // seconds since 1970 when a check may be made again
};

// What a row means at `now`: the failures it still counts, and how long a
// check must wait. An unreadable or negative count is no failures; an end
// further away than the count allows is expired (a clock set back, a row
// written by hand); an end kLoginMemorySeconds past is forgotten.
struct ThrottleState {
  std::int64_t failures = 0;
  std::int64_t wait_seconds = 0;
};
LABHOST_STORE_API ThrottleState throttle_state(const std::optional<ThrottleRow>& row,
                                               std::int64_t now);

// The row after one more failure at `now`: the count saturates, and so does
// the end.
struct FailedRow {
  std::int64_t failures = 0;
  std::int64_t next_check = 0;
};
LABHOST_STORE_API FailedRow after_failure(const ThrottleState& state, std::int64_t now);

}  // namespace host::store

#endif
