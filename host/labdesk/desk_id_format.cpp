// ID keys and field rules from the host's ID formats.
#include "host/labdesk/desk_id_format.h"

#include <algorithm>

#include "hostapi/settings_store.h"

namespace labdesk {
namespace {

// The lookups' key holds 20 characters; a wider format justifies within it.
constexpr std::int32_t kKeyLength = 20;

std::uint8_t justification_code(const IdFormat& format) {
  return static_cast<std::uint8_t>(format.justification);
}

bool zero_filled(const IdFormat& format) {
  const std::uint8_t code = justification_code(format);
  return code != ID_JUSTIFY_BLANKS && code != ID_JUSTIFY_NONE;
}

}  // namespace

DeskIdFormats read_desk_id_formats() {
  DeskIdFormats formats;
  GetIdFormats(&formats.patient.width, &formats.patient.justification, &formats.sample.width,
               &formats.sample.justification);
  return formats;
}

std::string id_key(std::string_view typed, const IdFormat& format) {
  const std::size_t first = typed.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  std::string key(typed.substr(first, typed.find_last_not_of(' ') + 1 - first));
  if (justification_code(format) == ID_JUSTIFY_NONE) return key;
  // The width as the lookups take it: a signed byte, within the key.
  const auto width = static_cast<std::size_t>(
      std::clamp<std::int32_t>(static_cast<std::int8_t>(format.width), 0, kKeyLength));
  if (key.size() < width) key.insert(0, width - key.size(), zero_filled(format) ? '0' : ' ');
  return key;
}

CharacterRule pid_rule(const IdFormat& format) {
  return zero_filled(format) ? CharacterRule::kDigits : CharacterRule::kAnyPrintable;
}

}  // namespace labdesk
