// The message table, and the desk's messages that name records. The table's
// texts stay within the 40 characters a lookup shows.
#include "host/labdesk/host_messages.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "host/labdesk/desk_text.h"

namespace labdesk {
namespace {

// Fixed texts come from one table by two routes: host_message takes a number counted from 1,
// host_message_text an index counted from 0 and copies into the caller's buffer. Messages that
// name records are joined from their parts instead, and each passes through message_line, which
// escapes and cuts it. Nothing here keeps state between calls.
constexpr std::size_t kMessageLineWidth = 80;

// The order is the numbering: entry 0 answers HostMessage 1, so an entry put in the middle shifts
// the later ones away from the enum.
constexpr std::array<std::string_view, 9> kMessages = {
    " Nothing chosen ",
    " Not found ",
    " Choose a patient first (PID or name) ",
    " The field is full ",
    " Unknown code or wrong password ",
    " F3 and F4 belong to Patient sample ",
    " New sample for the patient ",
    " Confidential: no access to this sample ",
    " Type a technician code ",
};

// A message of the desk's own words and the store's parts, as the message
// line shows it.
std::string message_line(const std::string& text) {
  // Escaping comes before the cut because it can lengthen the text; the other way round, the line
  // could grow past 80 again.
  std::string shown = visible_host_text(text);
  if (shown.size() > kMessageLineWidth) shown.resize(kMessageLineWidth);
  return shown;
}

std::string text(std::string_view part) {
  return std::string(part);
}

}  // namespace

std::string_view host_message(HostMessage number) {
  const auto index = static_cast<std::int32_t>(number) - 1;
  // Number 9 gives index 8, the last entry; 0 gives -1 and 10 gives 9, and both are answered with
  // an empty text.
  if (index < 0 || index >= static_cast<std::int32_t>(kMessages.size())) return "";
  return kMessages[static_cast<std::size_t>(index)];
}

std::string sample_chosen_message(std::string_view sample_id, std::string_view pid,
                                  std::string_view name) {
  std::string message = " Sample " + text(sample_id) + " chosen";
  // An empty PID drops the name as well, leaving " Sample S250000100 chosen ".
  if (!pid.empty()) message += ": patient " + text(pid) + " " + text(name);
  return message_line(message + " ");
}

std::string patient_chosen_message(std::string_view pid, std::string_view name,
                                   std::string_view list_text) {
  std::string message = " Patient " + text(pid) + " chosen: " + text(name);
  if (!list_text.empty()) message += " (" + text(list_text) + ")";
  return message_line(message + " ");
}

std::string visit_chosen_message(std::string_view visit_id, std::string_view date) {
  return message_line(" Visit " + text(visit_id) +
                      " chosen: " + (date.empty() ? "undated" : text(date)) + " ");
}

std::string marked_left_out_message(std::string_view sample_id) {
  return message_line(" " + text(sample_id) + " is marked: F7 shows marked samples ");
}

std::string not_listed_message(std::string_view pid, std::string_view list_text) {
  std::string message = " " + text(pid) + " is not listed";
  if (!list_text.empty()) message += ": " + text(list_text);
  return message_line(message + " ");
}

std::string no_sample_message(std::string_view sample_id) {
  return message_line(" No sample " + text(sample_id) + " ");
}

std::string no_patient_message(std::string_view pid) {
  return message_line(" No patient " + text(pid) + " ");
}

std::int32_t host_message_text(std::int32_t index, char* buffer, std::int32_t capacity) {
  // With no room even for the NUL, nothing is written. The 0 returned is the same as on the normal
  // path, so it does not tell whether a text was copied.
  if (buffer == nullptr || capacity <= 0) return 0;
  const bool known = index >= 0 && index < static_cast<std::int32_t>(kMessages.size());
  const std::string_view text = known ? kMessages[static_cast<std::size_t>(index)] : "";
  // One byte is kept for the NUL: at capacity 8, the 11 characters of " Not found " are cut to the
  // first 7.
  const std::size_t length =
      std::min<std::size_t>(text.size(), static_cast<std::size_t>(capacity) - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return 0;
}

}  // namespace labdesk
