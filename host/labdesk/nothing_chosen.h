// What the desk says when a lookup of a typed ID chose nothing: why, when
// the store can tell (a marked sample left out, a patient lists pass over,
// no such record), else the plain " Nothing chosen ".
#ifndef HOST_LABDESK_NOTHING_CHOSEN_H
#define HOST_LABDESK_NOTHING_CHOSEN_H

#include <string>
#include <string_view>

#include "host/labdesk/desk_id_format.h"

namespace labdesk {

// `typed` as the Sample ID field holds it; `marked_offered` as the lookup
// was called.
std::string no_sample_chosen_message(std::string_view typed, const IdFormat& format,
                                     bool marked_offered);
// `typed` as the PID field holds it.
std::string no_patient_chosen_message(std::string_view typed, const IdFormat& format);

}  // namespace labdesk

#endif
