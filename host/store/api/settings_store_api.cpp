// The host's settings store (GetIdFormats, ReadSetting, WriteSetting) over
// the process's connection (settings_connection()); WAL and the busy timeout
// let processes share it.
#include "hostapi/settings_store.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "host/store/connection.h"
#include "host/store/records/setting_queries.h"
#include "host/store/settings_write_failures.h"
#include "host/store/shared_connection.h"
#include "host/store/store_config.h"
#include "host/store/store_redaction.h"
#include "host/store/store_reports.h"
#include "labhost/store_export.h"

namespace {

using host::store::Connection;
using host::store::guarded;
using host::store::IdFormat;
using host::store::settings_connection;
using host::store::shared_connection;
using host::store::shared_connection_if_open;

}  // namespace

extern "C" {

// Without a database: the defaults, and a non-zero answer.
LABHOST_STORE_API int32_t GetIdFormats(int32_t* patient_width, int32_t* patient_justification,
                                       int32_t* sample_width, int32_t* sample_justification) {
  if (patient_width == nullptr || patient_justification == nullptr || sample_width == nullptr ||
      sample_justification == nullptr) {
    return 1;
  }
  IdFormat patient;
  IdFormat sample;
  const int32_t answer = guarded(1, [&] {
    Connection& database = settings_connection();
    patient = host::store::id_format(database, "patient");
    sample = host::store::id_format(database, "sample");
    return 0;
  });
  *patient_width = patient.width;
  *patient_justification = patient.justification;
  *sample_width = sample.width;
  *sample_justification = sample.justification;
  return answer;
}

// No such key: answers non-zero and leaves `value` untouched.
LABHOST_STORE_API int32_t ReadSetting(const char* key, char* value) {
  return guarded(1, [&] {
    if (key == nullptr || value == nullptr) return 1;
    const auto stored = host::store::read_setting(settings_connection(), key);
    if (!stored) return 1;
    const std::size_t length =
        std::min(stored->size(), static_cast<std::size_t>(SETTINGS_VALUE_CAPACITY - 1));
    std::memcpy(value, stored->data(), length);
    value[length] = '\0';
    return 0;
  });
}

// Every failure is reported, and noted for the host (settings_write_failures.h).
LABHOST_STORE_API int32_t WriteSetting(const char* key, const char* value) {
  return guarded(1, [&] {
    std::string reason;
    try {
      if (key == nullptr || value == nullptr) {
        reason = "no key or no value given";
      } else {
        host::store::write_setting(settings_connection(), key, value);
        return 0;
      }
    } catch (const std::exception& error) {
      reason = error.what();
    }
    // Reported with the file's name in front, once; the desk's message line
    // gets the reason alone.
    const std::string named = key != nullptr ? key : "";
    const std::string path = host::store::shown_database(host::store::effective_database());
    if (reason.rfind(path + ": ", 0) == 0) reason.erase(0, path.size() + 2);
    host::store::report_error(path + ": cannot write the setting " + named + ": " + reason);
    host::store::note_settings_write_failure(named, std::move(reason));
    return 1;
  });
}

}  // extern "C"
