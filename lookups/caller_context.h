// The caller's LookupContext and the records it points to, read at their
// fixed byte offsets; and the current-context slot the message line reads.
#ifndef LOOKUPS_CALLER_CONTEXT_H
#define LOOKUPS_CALLER_CONTEXT_H

#include <cstdint>

#include "hostapi/text_screen.h"
#include "lablookup.h"

namespace lookups {

// One alert kind's switch and tone, from the caller's DisplayAttributes.
struct AlertTone {
  bool on = false;
  int16_t tone = 0;
};

inline constexpr int32_t kAlert1 = 1;  // alert1_on / alert1_tone
inline constexpr int32_t kAlert2 = 2;  // alert2_on / alert2_tone: every lookup message

// A read-only view of a host LookupContext. A null context reads as a
// context whose pointers are all null.
class CallerContext {
 public:
  explicit CallerContext(const void* context = nullptr)
      : bytes_(static_cast<const unsigned char*>(context)) {}

  bool empty() const { return bytes_ == nullptr; }
  const unsigned char* attributes() const;
  const unsigned char* operator_record() const;
  TsWindow* message_window() const;
  lablookup_message_text message_text() const;

  // Alert kinds other than 1 and 2, and a context without attributes, are
  // silent.
  AlertTone alert(int32_t kind) const;
  // The technician code's 4 characters in the OperatorRecord, or null.
  const char* tech_code() const;

 private:
  const unsigned char* bytes_;
};

// The patient sample and visit lookups record their context here on entry;
// it is never cleared and keeps the context of the last such lookup.
void set_current_context(const void* context);
CallerContext current_context();

}  // namespace lookups

#endif
