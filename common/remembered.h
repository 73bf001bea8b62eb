// Remembered selections: the sample and the patient chosen last in each
// working context, kept in the host's settings store so that a list opened
// without typed text starts where the operator left off.
#ifndef COMMON_REMEMBERED_H
#define COMMON_REMEMBERED_H

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "hostapi/sample_store.h"

namespace common {

enum class Remembered { kSample, kPatient };

inline constexpr std::size_t kSettingsKeyCapacity = 40;

// "L_samall:" or "L_pat:" followed by the current context id in upper-case
// hexadecimal, NUL-terminated.
std::array<char, kSettingsKeyCapacity> remembered_key(Remembered entry);

// Writes the entry with `unique` in upper-case hexadecimal; true when the
// settings store took it. A failure changes no choice: the choice stands.
// A lookup remembers a sample only with its patient, below.
bool RememberSample(uint32_t sample);
bool RememberPatient(uint32_t patient);

// Remembers a chosen sample with its patient, so that the two entries name
// this choice or leave the one before: the sample's entry is read, then
// written, then the patient's. A refused sample entry writes no patient; a
// refused patient entry has the sample's written back as it was read, or
// empty where there was none (the settings store cannot remove an entry,
// and an empty one is no remembered sample). Should that write fail too,
// the sample's entry names this choice and the patient's the one before.
// true when both entries were stored.
bool RememberSampleAndPatient(uint32_t sample, uint32_t patient);

// The value of a stored entry as "%lX" reads it (leading white space, a plus
// sign and a 0x prefix allowed, anything after the number ignored); none when
// there is no number or it does not fit in 32 bits.
std::optional<uint32_t> parse_remembered_value(std::string_view text);

// Makes the remembered record current in `store` (FindSampleByUnique or
// FindPatientByUnique). false: no entry, no number, or the record is gone.
bool find_remembered(Remembered entry, SampleStore* store);

}  // namespace common

#endif
