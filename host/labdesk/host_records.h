// The records a host hands every lookup: LookupContext, DisplayAttributes and
// OperatorRecord, built byte by byte at the public header's offsets, never
// as C structs, so the layout is exactly the one the library reads.
#ifndef HOST_LABDESK_HOST_RECORDS_H
#define HOST_LABDESK_HOST_RECORDS_H

#include <array>
#include <cstdint>
#include <string_view>

#include "hostapi/text_screen.h"
#include "lablookup.h"

namespace labdesk {

// labdesk's colours for the pick lists (PC attribute bytes).
inline constexpr std::uint8_t kPickLines = 0x70;    // black on grey, frame too
inline constexpr std::uint8_t kPickCurrent = 0x1F;  // bright white on blue
inline constexpr std::uint8_t kPickPrompt = 0x74;   // red on grey
// The tone of a lookup message (alert kind 2): the terminal's bell.
inline constexpr std::int16_t kMessageTone = 800;

class HostRecords {
 public:
  // Pointers to the attributes, the operator record and the host's message
  // table in place; no message window and no technician (4 blanks) yet.
  HostRecords();
  HostRecords(const HostRecords&) = delete;  // the context points into the object
  HostRecords& operator=(const HostRecords&) = delete;

  void set_message_window(TsWindow* window);
  // Exactly 4 characters, blank-padded by the caller.
  void set_tech_code(std::string_view code);

  const void* context() const { return context_.data(); }

 private:
  std::array<unsigned char, LABLOOKUP_CONTEXT_SIZE> context_{};
  std::array<unsigned char, LABLOOKUP_ATTR_SIZE> attributes_{};
  std::array<unsigned char, LABLOOKUP_OPERATOR_SIZE> operator_record_{};
};

}  // namespace labdesk

#endif
