// The message table. Texts stay within the 40 characters a lookup shows.
#include "host/labdesk/host_messages.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace labdesk {
namespace {

constexpr std::array<std::string_view, 8> kMessages = {
    " Nothing chosen ",
    " Not found ",
    " Choose a patient first (PID or name) ",
    " The field is full ",
    " Unknown code or wrong password ",
    " F3 and F4 belong to Patient sample ",
    " New sample for the patient ",
    " Confidential: no access to this sample ",
};

}  // namespace

std::string_view host_message(HostMessage number) {
  const auto index = static_cast<std::int32_t>(number) - 1;
  if (index < 0 || index >= static_cast<std::int32_t>(kMessages.size())) return "";
  return kMessages[static_cast<std::size_t>(index)];
}

std::int32_t host_message_text(std::int32_t index, char* buffer, std::int32_t capacity) {
  if (buffer == nullptr || capacity <= 0) return 0;
  const bool known = index >= 0 && index < static_cast<std::int32_t>(kMessages.size());
  const std::string_view text = known ? kMessages[static_cast<std::size_t>(index)] : "";
  const std::size_t length =
      std::min<std::size_t>(text.size(), static_cast<std::size_t>(capacity) - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return 0;
}

}  // namespace labdesk
