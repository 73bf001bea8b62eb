// The visit lookup: one of a patient's visit IDs, picked from the store's
// visit table in the store's order.
#ifndef LOOKUPS_VISIT_LOOKUP_H
#define LOOKUPS_VISIT_LOOKUP_H

#include <cstdint>

namespace lookups {

// The chosen visit's unique id; 0 when the store cannot be opened, the
// patient is not found, the patient has no visits, or nothing is chosen.
uint32_t lookup_patient_visit(const void* context, uint32_t patient);

// The lookup's record source, called by the pick list only.
int32_t VisitSource(uint32_t op);

}  // namespace lookups

#endif
