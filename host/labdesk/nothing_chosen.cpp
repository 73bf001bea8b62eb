// Asking the store about the ID the lookup looked for.
#include "host/labdesk/nothing_chosen.h"

#include "host/labdesk/host_messages.h"
#include "host/labdesk/record_details.h"
#include "hostapi/sample_store.h"

namespace labdesk {
namespace {

std::string nothing_chosen() {
  return std::string(host_message(HostMessage::kNothingChosen));
}

}  // namespace

std::string no_sample_chosen_message(std::string_view typed, const IdFormat& format,
                                     bool marked_offered) {
  const std::string key = id_key(typed, format);
  if (key.empty()) return nothing_chosen();
  const auto [store_open, sample] = find_sample(key);
  if (!store_open) return nothing_chosen();
  if (!sample) return no_sample_message(key);
  if (sample->marked && !marked_offered) return marked_left_out_message(sample->id);
  return nothing_chosen();
}

std::string no_patient_chosen_message(std::string_view typed, const IdFormat& format) {
  const std::string key = id_key(typed, format);
  if (key.empty()) return nothing_chosen();
  const auto [store_open, patient] = find_patient(key);
  if (!store_open) return nothing_chosen();
  if (!patient) return no_patient_message(key);
  // Lists pass over a patient of code 0, and any code but "show" ends them.
  if (patient->list_code != PATIENT_LIST_SHOW) {
    return not_listed_message(patient->pid, patient->list_text);
  }
  return nothing_chosen();
}

}  // namespace labdesk
