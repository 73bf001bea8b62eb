// The library's exports: thin C shims over the lookups. Nothing may escape
// into the host: any failure is "nothing chosen".
#include "lablookup.h"

#include "lookups/visit_lookup.h"

namespace {

template <typename Body>
uint32_t nothing_chosen_on_failure(Body body) noexcept {
  try {
    return body();
  } catch (...) {
    return 0;
  }
}

}  // namespace

extern "C" {

LABLOOKUP_API uint32_t lookup_patient_visit(const void* context, uint32_t patient) {
  return nothing_chosen_on_failure([&] { return lookups::lookup_patient_visit(context, patient); });
}

}  // extern "C"
