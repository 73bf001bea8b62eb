// The patient sample lookup: one of a patient's samples, undated ones first
// and the rest newest first, each line with the procedures the technician
// may see; optionally with a "new sample" line on top.
#ifndef LOOKUPS_PATIENT_SAMPLE_LOOKUP_H
#define LOOKUPS_PATIENT_SAMPLE_LOOKUP_H

#include <cstdint>

#include "lablookup.h"

namespace lookups {

inline constexpr uint32_t NewSampleUnique = LABLOOKUP_NEW_SAMPLE_UNIQUE;

// Modes of lookup_patient_sample.
inline constexpr int32_t kModeSingleAtOnce = 1;   // exactly one sample: returned without a list
inline constexpr int32_t kModeWithNewSample = 2;  // the new-sample line first, even with no samples

// The chosen sample's SampleUnique, NewSampleUnique for the new-sample line,
// or 0.
uint32_t lookup_patient_sample(const void* context, uint32_t patient, uint32_t sample_selector,
                               int32_t mode);

// The lookup's record source, called by the pick list only.
int32_t PatientSampleSource(uint32_t op);

}  // namespace lookups

#endif
