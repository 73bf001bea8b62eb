// The common services' promises: nothing of the test store is needed.
#include <string>

#include "hostcheck/checks.h"
#include "hostcheck/lacking_functions.h"

namespace hostcheck {

// Reports two promises that need no handle or stored record: two context id calls made back to
// back must agree, and the file path must come back as a non-null pointer. Each promise looks for
// its own function first, so a host lacking one still has the other one tested.
void check_common_services(const HostFunctions& host, CheckRun& run) {
  if (const std::string lacking = lacking_functions({HOSTCHECK_NEED(host, CurrentContextId)});
      !lacking.empty()) {
    run.report("context_id_stable", false, lacking);
  } else {
    const uint32_t first = host.CurrentContextId();
    const uint32_t second = host.CurrentContextId();
    run.report("context_id_stable", first == second,
               "answered " + std::to_string(first) + ", then " + std::to_string(second));
  }
  if (const std::string lacking = lacking_functions({HOSTCHECK_NEED(host, GetFilePath)});
      !lacking.empty()) {
    run.report("file_path_text", false, lacking);
  } else {
    const char* path = host.GetFilePath();
    run.report("file_path_text", path != nullptr,
               path != nullptr ? "gave \"" + std::string(path) + "\"" : "gave a null pointer");
  }
}

}  // namespace hostcheck
