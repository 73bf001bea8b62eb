// ShowMessage and ShowMessageNumber over the current caller context.
#include "lookups/messages.h"

#include "lookups/caller_context.h"

namespace lookups {

void ShowMessage(const char* text, TsWindow* window, int32_t alert_kind) {
  ts_window_set_prompt(window, text);
  const AlertTone alert = current_context().alert(alert_kind);
  if (alert.on) ts_tone(alert.tone, kToneDuration);
}

void ShowMessageNumber(int32_t number, TsWindow* window, int32_t alert_kind) {
  char text[kMessageTextCapacity] = "";
  const lablookup_message_text message_text = current_context().message_text();
  if (number != 0 && message_text != nullptr) {
    message_text(number - 1, text, kMessageTextCapacity);
    text[kMessageTextCapacity - 1] = '\0';  // the host's promise, kept in every build
  }
  ShowMessage(text, window, alert_kind);
}

}  // namespace lookups
