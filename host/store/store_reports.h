// Reporting the store's failures where the host's operator or developer sees
// them: the trace log when one is configured, else the host's listener or
// standard error (labhost/store_notices.h), each distinct one once.
#ifndef HOST_STORE_STORE_REPORTS_H
#define HOST_STORE_STORE_REPORTS_H

#include <exception>
#include <string>
#include <type_traits>

#include "labhost/store_export.h"

namespace host::store {

// Writes "labstore: <message>" to the trace log if one is configured, else
// to the host's error output, its control characters escaped (visible_text)
// and nothing of a secret of the configured database in it
// (without_configured_secrets()).
LABHOST_STORE_API void report_error(const std::string& message);

// Runs a host operation's body: its answer, or `failure` after reporting
// whatever it threw. `failure` takes the body's type, so an unsigned
// answer's failure is written as one.
template <typename Body>
auto guarded(std::invoke_result_t<Body&> failure, Body body) noexcept
    -> std::invoke_result_t<Body&> {
  try {
    return body();
  } catch (const std::exception& error) {
    report_error(error.what());
  } catch (...) {
    report_error("unexpected failure");
  }
  return failure;
}

}  // namespace host::store

#endif
