// The host's ID formats as the desk uses them: the key a lookup makes of a
// typed ID, and what the Sample ID and PID fields take of typing.
#ifndef HOST_LABDESK_DESK_ID_FORMAT_H
#define HOST_LABDESK_DESK_ID_FORMAT_H

#include <cstdint>
#include <string>
#include <string_view>

#include "host/labdesk/field_editor.h"

namespace labdesk {

struct IdFormat {
  std::int32_t width = 20;
  std::int32_t justification = 3;  // as the store keeps it; the low byte counts
};

struct DeskIdFormats {
  IdFormat patient;
  IdFormat sample;
};

// Through the settings store's GetIdFormats; a database without the rows (or
// none at all) gives its defaults: width 20, left as typed.
DeskIdFormats read_desk_id_formats();

// The ID a lookup looks for when `typed` is typed: leading and trailing
// blanks gone, then right-justified within the width, zero- or blank-filled
// as the format says (left as it is when justified "as typed").
std::string id_key(std::string_view typed, const IdFormat& format);

// Sample IDs are typed in capitals; a zero-filled PID takes digits only,
// any other PID what is printable.
inline constexpr CharacterRule kSampleIdRule = CharacterRule::kUpperCase;
CharacterRule pid_rule(const IdFormat& format);

}  // namespace labdesk

#endif
