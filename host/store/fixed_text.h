// Between the host's fixed-width, blank-padded, unterminated text fields and
// the database's plain texts.
#ifndef HOST_STORE_FIXED_TEXT_H
#define HOST_STORE_FIXED_TEXT_H

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace host::store {

// Writes exactly `width` characters: `text`, cut or padded with blanks.
inline void write_padded(char* destination, std::size_t width, std::string_view text) {
  const std::size_t length = std::min(width, text.size());
  if (length > 0) std::memcpy(destination, text.data(), length);  // an empty view may be null
  std::memset(destination + length, ' ', width - length);
}

// The text of a fixed-width key: `width` characters, ending early at a NUL,
// without trailing blanks (stored identifiers carry none).
inline std::string_view key_text(const char* key, std::size_t width) {
  std::string_view text(key, width);
  text = text.substr(0, std::min(text.find('\0'), text.size()));
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

}  // namespace host::store

#endif
