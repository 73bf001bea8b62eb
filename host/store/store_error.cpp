// Reporting store failures where the host's operator or developer sees them.
#include "host/store/store_error.h"

#include <cstdio>

#include "host/store/store_config.h"

namespace host::store {

void report_error(const std::string& message) {
  const std::string trace_log = effective_config().trace_log;
  if (!trace_log.empty()) {
    if (std::FILE* log = std::fopen(trace_log.c_str(), "a")) {
      std::fprintf(log, "labstore: %s\n", message.c_str());
      std::fclose(log);
      return;
    }
  }
  std::fprintf(stderr, "labstore: %s\n", message.c_str());
}

}  // namespace host::store
