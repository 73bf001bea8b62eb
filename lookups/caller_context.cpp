// Field readers of the host's caller records and the current-context slot.
#include "lookups/caller_context.h"

#include "common/host_record.h"

namespace lookups {
namespace {

struct CurrentContext {
  const void* context = nullptr;
};
CurrentContext current;

}  // namespace

const unsigned char* CallerContext::attributes() const {
  if (empty()) return nullptr;
  return common::read_pointer<const unsigned char*>(bytes_, LABLOOKUP_CONTEXT_ATTRIBUTES);
}

const unsigned char* CallerContext::operator_record() const {
  if (empty()) return nullptr;
  return common::read_pointer<const unsigned char*>(bytes_, LABLOOKUP_CONTEXT_OPERATOR_RECORD);
}

TsWindow* CallerContext::message_window() const {
  if (empty()) return nullptr;
  return common::read_pointer<TsWindow*>(bytes_, LABLOOKUP_CONTEXT_MESSAGE_WINDOW);
}

lablookup_message_text CallerContext::message_text() const {
  if (empty()) return nullptr;
  return common::read_pointer<lablookup_message_text>(bytes_, LABLOOKUP_CONTEXT_MESSAGE_TEXT);
}

AlertTone CallerContext::alert(int32_t kind) const {
  const unsigned char* record = attributes();
  if (record == nullptr) return {};
  switch (kind) {
    case kAlert1:
      return {common::read_u8(record, LABLOOKUP_ATTR_ALERT1_ON) != 0,
              common::read_i16le(record, LABLOOKUP_ATTR_ALERT1_TONE)};
    case kAlert2:
      return {common::read_u8(record, LABLOOKUP_ATTR_ALERT2_ON) != 0,
              common::read_i16le(record, LABLOOKUP_ATTR_ALERT2_TONE)};
    default:
      return {};
  }
}

const char* CallerContext::tech_code() const {
  const unsigned char* record = operator_record();
  if (record == nullptr) return nullptr;
  return reinterpret_cast<const char*>(record + LABLOOKUP_OPERATOR_TECH_CODE);
}

void set_current_context(const void* context) {
  current.context = context;
}

CallerContext current_context() {
  return CallerContext(current.context);
}

}  // namespace lookups
