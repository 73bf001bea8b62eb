// Escaping control characters for display. The text is decoded as UTF-8
// first: a C1 control's byte (0x80-0x9F) is also a continuation byte inside
// valid UTF-8 letters. The decoder is our own, as strict as the standard's
// table of well-formed sequences; the standard library has none that is not
// deprecated or bound to the process's locale.
#include "host/text/visible_text.h"

#include <cstdio>

namespace host::text {
namespace {

struct Decoded {
  char32_t code_point = 0;
  std::size_t length = 0;  // 0: the byte at the start begins no valid sequence
};

bool in(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

// The code point at the start of `text`, with its length in bytes. Overlong
// forms, surrogates and values past U+10FFFF are not valid.
Decoded decode(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  unsigned char second_low = 0x80;
  unsigned char second_high = 0xBF;
  if (in(lead, 0xC2, 0xDF)) {
    length = 2;
  } else if (in(lead, 0xE0, 0xEF)) {
    length = 3;
    if (lead == 0xE0) second_low = 0xA0;
    if (lead == 0xED) second_high = 0x9F;
  } else if (in(lead, 0xF0, 0xF4)) {
    length = 4;
    if (lead == 0xF0) second_low = 0x90;
    if (lead == 0xF4) second_high = 0x8F;
  } else {
    return {};
  }
  if (text.size() < length || !in(byte(1), second_low, second_high)) return {};
  for (std::size_t i = 2; i < length; ++i) {
    if (!in(byte(i), 0x80, 0xBF)) return {};
  }
  char32_t code_point = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) code_point = (code_point << 6) | (byte(i) & 0x3F);
  return {code_point, length};
}

bool is_control(char32_t code_point) {
  return code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F) ||
         (code_point >= 0x202A && code_point <= 0x202E) ||
         (code_point >= 0x2066 && code_point <= 0x2069);
}

void append_escape(std::string& out, const char* format, unsigned value) {
  char escape[8];
  // The longest escape is a backslash, 'u' and four hex digits (no control is
  // past U+2069): 7 bytes with the terminator.
  (void)std::snprintf(escape, sizeof escape, format, value);
  out += escape;
}

}  // namespace

std::string visible_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const Decoded decoded = decode(text);
    if (decoded.length == 0) {
      append_escape(out, "\\x%02x", static_cast<unsigned char>(text[0]));
      text.remove_prefix(1);
      continue;
    }
    if (!is_control(decoded.code_point)) {
      out.append(text.substr(0, decoded.length));
    } else if (decoded.length == 1) {
      append_escape(out, "\\x%02x", static_cast<unsigned>(decoded.code_point));
    } else {
      append_escape(out, "\\u%04x", static_cast<unsigned>(decoded.code_point));
    }
    text.remove_prefix(decoded.length);
  }
  return out;
}

}  // namespace host::text
