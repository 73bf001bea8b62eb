// Writing ConCheckError: snprintf into the room left, so that no reason,
// however long, runs past the 100 bytes.
#include "concheck/error_text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "concheck/state.h"

namespace concheck {

void clear_error() {
  error_buffer()[0] = '\0';
}

void write_error(const char* operation, const char* reason_format, ...) {
  const std::span<char, kErrorCapacity> text = error_buffer();
  const int prefix = std::snprintf(text.data(), text.size(), "%s(): ", operation);
  if (prefix < 0) {
    text[0] = '\0';
    return;
  }
  const std::size_t used = std::min(static_cast<std::size_t>(prefix), text.size() - 1);
  va_list reason;
  va_start(reason, reason_format);
  const int written = std::vsnprintf(text.data() + used, text.size() - used, reason_format, reason);
  va_end(reason);
  if (written < 0) text[used] = '\0';
}

}  // namespace concheck
