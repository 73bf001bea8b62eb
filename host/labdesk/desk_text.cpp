// Escaping host bytes, and UTF-8 into them, with the shared helpers.
#include "host/labdesk/desk_text.h"

#include "host/text/host_charset.h"
#include "host/text/visible_text.h"

namespace labdesk {

std::string visible_host_text(std::string_view host_bytes) {
  std::string shown;
  // Only a starting size: an ESC between two letters turns 3 bytes into 6.
  shown.reserve(host_bytes.size());
  for (const char ch : host_bytes) {
    // Where char is signed, 0xE9 would be negative and pass for a control below; unsigned it is
    // 233 and stays.
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte == 0x7F) {
      shown += host::text::visible_text(std::string_view(&ch, 1));
    } else {
      shown += ch;
    }
  }
  return shown;
}

std::string host_text_of_utf8(std::string_view utf8, const std::string& host_charset) {
  const host::text::Converter to_host("UTF-8", host_charset);
  // Escaping comes first, while the text is still UTF-8; the converter expects UTF-8 input.
  return to_host.convert(host::text::visible_text(utf8));
}

}  // namespace labdesk
