// The process's record of failed settings writes: a count for marks and the
// last failure.
#include "host/store/settings_write_failures.h"

namespace host::store {
namespace {

struct SettingsWriteLog {
  SettingsWriteMark failures = 0;
  std::optional<SettingsWriteFailure> last;
};
SettingsWriteLog write_log;

}  // namespace

SettingsWriteMark settings_write_mark() {
  return write_log.failures;
}

std::optional<SettingsWriteFailure> settings_write_failure_since(SettingsWriteMark mark) {
  if (write_log.failures <= mark) return std::nullopt;
  return write_log.last;
}

void note_settings_write_failure(std::string_view key, std::string reason) {
  ++write_log.failures;
  write_log.last = SettingsWriteFailure{std::string(key), std::move(reason)};
}

}  // namespace host::store
