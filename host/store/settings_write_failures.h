// The settings writes of this process that failed, for the host program:
// the lookups see only WriteSetting's non-zero answer, and a host asks here
// whether one failed while a lookup ran, and why, to tell its operator.
#ifndef HOST_STORE_SETTINGS_WRITE_FAILURES_H
#define HOST_STORE_SETTINGS_WRITE_FAILURES_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/store/export.h"

namespace host::store {

struct SettingsWriteFailure {
  std::string key;     // as WriteSetting was given it; "" when none was
  std::string reason;  // short enough for a message line
};

// A point in this process's settings writes to ask from: take one before a
// lookup, ask with it after.
using SettingsWriteMark = std::uint64_t;
LABHOST_STORE_API SettingsWriteMark settings_write_mark();

// The last settings write that failed after `mark` was taken; none when every
// one since was stored.
LABHOST_STORE_API std::optional<SettingsWriteFailure> settings_write_failure_since(
    SettingsWriteMark mark);

// WriteSetting's record of a failure.
void note_settings_write_failure(std::string_view key, std::string reason);

}  // namespace host::store

#endif
