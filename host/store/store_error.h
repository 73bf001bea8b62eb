// Failures inside the stand-in host store. They never cross the C interface:
// every host operation catches them, reports them once and answers non-zero.
#ifndef HOST_STORE_STORE_ERROR_H
#define HOST_STORE_STORE_ERROR_H

#include <stdexcept>
#include <string>
#include <type_traits>

#include "labhost/store_export.h"

namespace host::store {

// Exported: the PostgreSQL module throws it to the store and its callers,
// which must catch one type.
class LABHOST_STORE_API StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes "labstore: <message>" to the trace log if one is configured, else
// to the host's error output, its control characters escaped (visible_text).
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
