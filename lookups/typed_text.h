// What the operator typed in the host's field, as the lookups receive it,
// and the search keys made from it.
#ifndef LOOKUPS_TYPED_TEXT_H
#define LOOKUPS_TYPED_TEXT_H

#include <array>
#include <cstdint>

#include "common/id_formats.h"
#include "hostapi/sample_store.h"

namespace lookups {

inline constexpr int32_t kIdKeyLength = 20;
using IdKey = std::array<char, kIdKeyLength>;
using NameKey = std::array<char, SAMPLE_STORE_NAME_KEY_LENGTH>;

struct TypedText {
  const char* text = nullptr;  // may be null: nothing was typed
  int32_t length = 0;          // a negative length counts as 0

  bool present() const { return text != nullptr; }
  // Worth an exact match: there is text and it is not empty.
  bool has_characters() const { return text != nullptr && length > 0; }
  int32_t usable_length() const { return length > 0 ? length : 0; }
};

// The 20-character key of an ID typed in `format` (blanks when nothing was typed).
IdKey id_key(const TypedText& typed, const common::IdFormat& format);

// The 40-byte name key: the typed text as typed up to a NUL, at most 40
// characters, NUL-filled.
NameKey name_key(const TypedText& typed);

}  // namespace lookups

#endif
