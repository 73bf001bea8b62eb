// The login's lock against guessing: failed attempts in a row per working
// context (the terminal), kept in the setting table as "labdesk.login:CONTEXT"
// so that starting labdesk again does not reset them.
#ifndef HOST_LABDESK_LOGIN_LOCKOUT_H
#define HOST_LABDESK_LOGIN_LOCKOUT_H

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "labhost/configured_store.h"

namespace labdesk {

inline constexpr int kFailuresBeforeLock = 3;

// Seconds since the epoch; tests give a clock of their own.
using Clock = std::function<std::int64_t()>;
std::int64_t system_seconds();

struct LockoutRecord {
  int failures = 0;               // failed attempts in a row
  std::int64_t locked_until = 0;  // seconds since the epoch; 0: never locked
};

// How long the failure numbered `failures` locks the login: not at all
// before the third, then 30 s, doubled with each further one, at most 15 min.
std::int64_t lock_seconds(int failures);

// The setting's value, "FAILURES LOCKED_UNTIL", and back; a value that does
// not read as one is a record of no failures.
std::string lockout_text(const LockoutRecord& record);
LockoutRecord parse_lockout(std::string_view text);

class LoginLockout {
 public:
  // Over the configured store's settings.
  LoginLockout(host::store::StoreSettings& settings, std::uint32_t context,
               Clock clock = system_seconds);

  // Seconds from now until the login opens again; 0 when it is open. A lock
  // is never longer than its failure count gives, so a clock set back does
  // not lock the terminal for good.
  std::int64_t locked_for();
  // An attempt is about to be checked: it is counted as failed before the
  // check, so attempts made at once cannot pass the limit, and the lock is
  // set when it is the third or later. False, nothing counted, while locked.
  // Throws when the count cannot be kept.
  bool begin_attempt();
  // The attempt's password was right: the count starts again.
  void succeeded();

  const std::string& key() const { return key_; }

 private:
  LockoutRecord read();
  std::int64_t remaining(const LockoutRecord& record, std::int64_t now) const;

  host::store::StoreSettings& settings_;
  std::string key_;
  Clock clock_;
};

}  // namespace labdesk

#endif
