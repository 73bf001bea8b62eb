// The host's message table: the texts a lookup asks for by number through the
// context's message_text function, and the desk's own notices.
#ifndef HOST_LABDESK_HOST_MESSAGES_H
#define HOST_LABDESK_HOST_MESSAGES_H

#include <cstdint>
#include <string>
#include <string_view>

namespace labdesk {

// Host message numbers, counted from 1 as the lookups count them.
enum class HostMessage : std::int32_t {
  kNothingChosen = 1,
  kNotFound = 2,
  kChoosePatientFirst = 3,
  kFieldFull = 4,
  kLoginRefused = 5,  // a wrong code and a wrong password alike
  kNotOnThisField = 6,
  kNewSample = 7,
  kConfidentialRefused = 8,  // a sample line the confidentiality check refused
  kTypeTechnicianCode = 9,   // Enter in the login with no code typed
};

// The text of message `number`; "" for a number the table does not hold.
std::string_view host_message(HostMessage number);

// The message_text function of the LookupContext: copies the text of the
// message with index `index` (counted from 0) into `buffer` as a
// NUL-terminated text cut to `capacity`; an unknown index gives "".
std::int32_t host_message_text(std::int32_t index, char* buffer, std::int32_t capacity);

// The desk's messages that name records, as people name them: a sample by
// its ID and patient, a patient by PID and name, a visit by ID and date; and
// why a typed ID chose nothing. Their parts are the store's host bytes:
// escaped, and the message cut to the message line's 80 columns.
// " Sample S250000100 chosen: patient 00000006 Castellano, Rosa "; without a
// PID (the patient unread) the patient is left out.
std::string sample_chosen_message(std::string_view sample_id, std::string_view pid,
                                  std::string_view name);
// " Patient 00000005 chosen: Castellano, Rosa (merged into 00000006) ".
std::string patient_chosen_message(std::string_view pid, std::string_view name,
                                   std::string_view list_text);
// " Visit V00000001 chosen: 01.12.26 "; an undated one says so.
std::string visit_chosen_message(std::string_view visit_id, std::string_view date);
// " S250000100 is marked: F7 shows marked samples ".
std::string marked_left_out_message(std::string_view sample_id);
// " 00000005 is not listed: merged into 00000006 ".
std::string not_listed_message(std::string_view pid, std::string_view list_text);
// " No sample S259999999 ", " No patient 00000099 ".
std::string no_sample_message(std::string_view sample_id);
std::string no_patient_message(std::string_view pid);

}  // namespace labdesk

#endif
