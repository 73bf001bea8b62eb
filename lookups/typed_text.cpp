// Search keys from typed text.
#include "lookups/typed_text.h"

#include <algorithm>
#include <cstring>

#include "common/text_format.h"

namespace lookups {

IdKey id_key(const TypedText& typed, const common::IdFormat& format) {
  IdKey key;
  // A negative typed length reaches the formatter as 0.
  common::FormatIdKey(typed.text, typed.usable_length(), format.width, format.justification,
                      key.data(), kIdKeyLength);
  return key;
}

NameKey name_key(const TypedText& typed) {
  // Zeroed here because the copy below writes only length bytes: 5 typed characters leave 35 NULs
  // behind them.
  NameKey key{};
  const auto length = std::min<std::size_t>(
      static_cast<std::size_t>(common::length_before_nul(typed.text, typed.length)), key.size());
  // Skipped at length 0, when typed.text may be null.
  if (length > 0) std::memcpy(key.data(), typed.text, length);
  return key;
}

}  // namespace lookups
