// The library's message line: a text in the prompt line of a host window,
// with the tone of its alert kind when the caller's attributes switch it on.
#ifndef LOOKUPS_MESSAGES_H
#define LOOKUPS_MESSAGES_H

#include <cstdint>

#include "hostapi/text_screen.h"

namespace lookups {

inline constexpr int32_t kMessageTextCapacity = 41;  // characters of a host message
inline constexpr int32_t kToneDuration = 10;

// Shows `text` in `window`'s prompt line, then sounds the current context's
// tone for the alert kind if its switch is on.
void ShowMessage(const char* text, TsWindow* window, int32_t alert_kind);

// Shows host message `number` (counted from 1; 0 shows an empty text), as
// the current context's message_text function gives it.
void ShowMessageNumber(int32_t number, TsWindow* window, int32_t alert_kind);

}  // namespace lookups

#endif
