// The library's exports: thin C shims over the lookups. Nothing may escape
// into the host: any failure is "nothing chosen".
#include "lablookup.h"

#include "lookups/patient_lookup.h"
#include "lookups/sample_lookup.h"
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

LABLOOKUP_API uint32_t lookup_sample(const void* context, int32_t include_marked,
                                     const char* typed_text, int32_t typed_length,
                                     int32_t search_first) {
  return nothing_chosen_on_failure([&] {
    return lookups::lookup_sample(context, include_marked, typed_text, typed_length, search_first);
  });
}

LABLOOKUP_API uint32_t lookup_patient_name(const void* context, const char* typed_text,
                                           int32_t typed_length) {
  return nothing_chosen_on_failure(
      [&] { return lookups::lookup_patient_name(context, typed_text, typed_length); });
}

LABLOOKUP_API uint32_t lookup_patient_PID(const void* context, const char* typed_text,
                                          int32_t typed_length, int32_t search_first) {
  return nothing_chosen_on_failure(
      [&] { return lookups::lookup_patient_PID(context, typed_text, typed_length, search_first); });
}

LABLOOKUP_API uint32_t lookup_patient_visit(const void* context, uint32_t patient) {
  return nothing_chosen_on_failure([&] { return lookups::lookup_patient_visit(context, patient); });
}

}  // extern "C"
