// The host's message table: the texts a lookup asks for by number through the
// context's message_text function, and the desk's own notices.
#ifndef HOST_LABDESK_HOST_MESSAGES_H
#define HOST_LABDESK_HOST_MESSAGES_H

#include <cstdint>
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
};

// The text of message `number`; "" for a number the table does not hold.
std::string_view host_message(HostMessage number);

// The message_text function of the LookupContext: copies the text of the
// message with index `index` (counted from 0) into `buffer` as a
// NUL-terminated text cut to `capacity`; an unknown index gives "".
std::int32_t host_message_text(std::int32_t index, char* buffer, std::int32_t capacity);

}  // namespace labdesk

#endif
