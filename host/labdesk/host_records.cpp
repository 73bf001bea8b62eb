// Writing the host records' fields: pointers in the process's own width and
// order, 16-bit values little-endian, through memcpy (the records are packed).
#include "host/labdesk/host_records.h"

#include <algorithm>
#include <cstring>

#include "host/labdesk/host_messages.h"

namespace labdesk {
namespace {

// Works for data and function pointers alike, as the assertion admits whatever is as wide as
// void*. `offset` needs no alignment, but a whole pointer must fit in the record behind it.
template <typename Pointer>
void write_pointer(unsigned char* record, std::size_t offset, Pointer value) {
  // NOLINTNEXTLINE(bugprone-sizeof-expression): the field holds the pointer itself
  static_assert(sizeof(Pointer) == sizeof(void*));
  // NOLINTNEXTLINE(bugprone-sizeof-expression): the pointer's bytes, not its target's
  std::memcpy(record + offset, &value, sizeof value);
}

void write_i16le(unsigned char* record, std::size_t offset, std::int16_t value) {
  // Unsigned, so the shift brings in no sign bits: 800 is 0x0320 and goes in as 0x20, then 0x03.
  const auto bits = static_cast<std::uint16_t>(value);
  record[offset] = static_cast<unsigned char>(bits & 0xFF);
  record[offset + 1] = static_cast<unsigned char>(bits >> 8);
}

}  // namespace

// The arrays start zeroed, so a field not written here reads as 0.
HostRecords::HostRecords() {
  unsigned char* attributes = attributes_.data();
  attributes[LABLOOKUP_ATTR_ALERT1_ON] = 0;
  write_i16le(attributes, LABLOOKUP_ATTR_ALERT1_TONE, 0);
  attributes[LABLOOKUP_ATTR_ALERT2_ON] = 1;
  write_i16le(attributes, LABLOOKUP_ATTR_ALERT2_TONE, kMessageTone);
  attributes[LABLOOKUP_ATTR_PICK_COLOUR_1] = kPickLines;
  attributes[LABLOOKUP_ATTR_PICK_COLOUR_4] = kPickCurrent;
  attributes[LABLOOKUP_ATTR_PICK_COLOUR_3] = kPickPrompt;

  set_tech_code("    ");
  unsigned char* context = context_.data();
  write_pointer(context, LABLOOKUP_CONTEXT_ATTRIBUTES, attributes_.data());
  write_pointer(context, LABLOOKUP_CONTEXT_OPERATOR_RECORD, operator_record_.data());
  // The cast gives the template a real pointer type; a bare nullptr would deduce std::nullptr_t,
  // whose bytes need not be those of a null pointer.
  write_pointer(context, LABLOOKUP_CONTEXT_MESSAGE_WINDOW, static_cast<TsWindow*>(nullptr));
  // The typed variable has the compiler check the function's signature before it becomes mere
  // bytes.
  const lablookup_message_text message_text = &host_message_text;
  write_pointer(context, LABLOOKUP_CONTEXT_MESSAGE_TEXT, message_text);
}

// The window is borrowed: null must be set again before its screen goes.
void HostRecords::set_message_window(TsWindow* window) {
  write_pointer(context_.data(), LABLOOKUP_CONTEXT_MESSAGE_WINDOW, window);
}

void HostRecords::set_tech_code(std::string_view code) {
  unsigned char* field = operator_record_.data() + LABLOOKUP_OPERATOR_TECH_CODE;
  // Blanks first, so nothing of a longer earlier code stays behind: "AB" after "WXYZ" leaves "AB"
  // and two blanks.
  std::memset(field, ' ', LABLOOKUP_OPERATOR_TECH_CODE_LENGTH);
  std::memcpy(field, code.data(),
              std::min<std::size_t>(code.size(), LABLOOKUP_OPERATOR_TECH_CODE_LENGTH));
}

}  // namespace labdesk
