// What a host program hears of its store besides answers: the failures the
// store reports, and whether a settings write failed while a lookup ran.
#ifndef LABHOST_STORE_NOTICES_H
#define LABHOST_STORE_NOTICES_H

#include <cstdint>
#include <optional>
#include <string>

#include "labhost/store_export.h"

namespace host::store {

// Each distinct store failure is reported once per process, to the trace log
// when one is configured and to the listener set here (labdesk's message
// line), else to standard error. The listener is called with the whole line
// ("labstore: PATH: what: reason"), on the thread that met the failure,
// while a host operation runs.
using ReportListener = void (*)(const char* line);

// null: back to standard error.
LABHOST_STORE_API void set_report_listener(ReportListener listener);

// The lookups see only WriteSetting's non-zero answer; a host asks here
// whether one failed while a lookup ran, and why, to tell its operator.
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

}  // namespace host::store

#endif
