// The sample lookup: one sample out of all samples, in sample-ID order,
// positioned at the typed ID, the remembered sample or the last one.
#ifndef LOOKUPS_SAMPLE_LOOKUP_H
#define LOOKUPS_SAMPLE_LOOKUP_H

#include <cstdint>

namespace lookups {

// The chosen sample's unique id, or 0. Remembers every sample it returns,
// with its patient.
uint32_t lookup_sample(const void* context, int32_t include_marked, const char* typed_text,
                       int32_t typed_length, int32_t search_first);

// The lookup's record source, called by the pick list only.
int32_t SampleSource(uint32_t op);

}  // namespace lookups

#endif
