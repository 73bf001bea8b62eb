// The host's common services (CurrentContextId, GetFilePath, TraceLine) from
// the effective configuration.
#include "hostapi/common_services.h"

#include <string>

#include "host/store/store_config.h"
#include "host/store/store_redaction.h"
#include "host/store/store_reports.h"
#include "host/store/trace_log.h"
#include "labhost/store_export.h"

namespace {

using host::store::effective_config;
using host::store::guarded;

struct CommonServicesModule {
  std::string file_path;  // what GetFilePath last answered, kept for its caller
};
CommonServicesModule services_module;

// The configuration as the host's calls read it: what of the environment it
// could not use is reported (once, as every report).
host::store::StoreConfig reported_config() {
  std::string complaint;
  host::store::StoreConfig config = effective_config(&complaint);
  if (!complaint.empty()) host::store::report_error(complaint);
  return config;
}

constexpr char kNoPath[] = "";

}  // namespace

extern "C" {

LABHOST_STORE_API uint32_t CurrentContextId(void) {
  return guarded(0, [] { return reported_config().context.value_or(0); });
}

// Valid until the next call. The file as messages name it (a URI without
// its password): the host may show or log the text, and the record
// manager's open knows it for the configured file.
LABHOST_STORE_API const char* GetFilePath(void) {
  const char* path = kNoPath;
  guarded(1, [&] {
    services_module.file_path = host::store::shown_database(reported_config().technician_file);
    path = services_module.file_path.c_str();
    return 0;
  });
  return path;
}

// No trace log configured: nothing to do, and nothing wrong.
LABHOST_STORE_API int32_t TraceLine(const char* tag, const char* text) {
  return guarded(1, [&] {
    if (tag == nullptr || text == nullptr) return 1;
    const std::string trace_log = reported_config().trace_log;
    if (trace_log.empty()) return 0;
    host::store::append_trace_line(trace_log, tag, text);
    return 0;
  });
}

}  // extern "C"
