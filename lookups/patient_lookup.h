// The patient lookups: one patient out of all patients, in name order or in
// PID order, positioned at the typed text, the remembered patient or the first.
#ifndef LOOKUPS_PATIENT_LOOKUP_H
#define LOOKUPS_PATIENT_LOOKUP_H

#include <cstdint>

namespace lookups {

uint32_t lookup_patient_name(const void* context, const char* typed_text, int32_t typed_length);
uint32_t lookup_patient_PID(const void* context, const char* typed_text, int32_t typed_length,
                            int32_t search_first);

// The common body of both, with the order (PATIENT_ORDER_PID or
// PATIENT_ORDER_NAME) already chosen.
uint32_t lookup_patient(const void* context, int32_t order, const char* typed_text,
                        int32_t typed_length, int32_t search_first);

// The lookups' record source, called by the pick list only.
int32_t PatientSource(uint32_t op);

}  // namespace lookups

#endif
