// Field readers of the host's caller records and the current-context slot.
#include "lookups/caller_context.h"

#include "common/host_record.h"

namespace lookups {
namespace {

// A pointer field is as wide as the process's pointers, 8 bytes at most; the
// fields never overlap, and each field lies within its record.
static_assert(LABLOOKUP_CONTEXT_ATTRIBUTES + 8 <= LABLOOKUP_CONTEXT_OPERATOR_RECORD);
// The pointer fields at 24 and 40 end at 32 and 48 at the widest, before the next ones at 40 and
// 52.
static_assert(LABLOOKUP_CONTEXT_OPERATOR_RECORD + 8 <= LABLOOKUP_CONTEXT_MESSAGE_WINDOW);
static_assert(LABLOOKUP_CONTEXT_MESSAGE_WINDOW + 8 <= LABLOOKUP_CONTEXT_MESSAGE_TEXT);
static_assert(sizeof(void*) <= 8);
// An exact fit: the tone takes bytes 5 and 6, and the second alert's flag is byte 7.
static_assert(LABLOOKUP_ATTR_ALERT1_TONE + 2 <= LABLOOKUP_ATTR_ALERT2_ON);
static_assert(LABLOOKUP_ATTR_ALERT2_TONE + 2 <= LABLOOKUP_ATTR_PICK_COLOUR_1);
static_assert(LABLOOKUP_ATTR_PICK_COLOUR_3 < LABLOOKUP_ATTR_SIZE);
static_assert(LABLOOKUP_OPERATOR_TECH_CODE + LABLOOKUP_OPERATOR_TECH_CODE_LENGTH <=
              LABLOOKUP_OPERATOR_SIZE);

// Holds the host's pointer, not a copy of the record, so the record must stay valid for as long as
// it is current.
struct CurrentContext {
  const void* context = nullptr;
};
CurrentContext current;

}  // namespace

// The pointer comes straight from the host's record and may itself be null, so callers such as
// alert() test it again.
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

// Without attributes, or for a kind other than the two, the result is a value-initialised
// AlertTone. The flag counts as on for any non-zero byte.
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

// Points into the host's own record: 4 characters without a NUL, so it must be read by length.
// Null means there is no operator record; a code of 4 blanks is passed on as it stands.
const char* CallerContext::tech_code() const {
  const unsigned char* record = operator_record();
  if (record == nullptr) return nullptr;
  return reinterpret_cast<const char*>(record + LABLOOKUP_OPERATOR_TECH_CODE);
}

// Replaces the one slot that current_context() reads; the previous context is not kept, so a
// caller that needs it back must save it.
void set_current_context(const void* context) {
  current.context = context;
}

CallerContext current_context() {
  return CallerContext(current.context);
}

}  // namespace lookups
