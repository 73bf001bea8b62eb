// A name key as the host's operator types it: "LAST" or "LAST, FIRST", in a
// 40-byte field that a NUL may end early.
#ifndef HOST_STORE_RECORDS_NAME_KEY_H
#define HOST_STORE_RECORDS_NAME_KEY_H

#include <string>

namespace host::store {

struct NameKey {
  std::string last;
  std::string first;    // "" when the key has no comma
  std::string initial;  // a last word of one letter after the first name ("A" of "Thomas A.")
};

// Reads at most 40 bytes of `key` (not null), stopping at a NUL; splits at the
// first comma and trims blanks from both sides of each half. A first name
// ending in a word of one letter, with or without a full stop, has that
// letter as its middle initial: a name typed as the list shows it.
NameKey parse_name_key(const char* key);

}  // namespace host::store

#endif
