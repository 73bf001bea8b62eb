// Technician codes as people type them, matched one way everywhere: the
// desk's login, labdesk --tech, labstore passwd and labstore tech all key the
// technician file by what technician_code() makes of the typed text.
#ifndef LABHOST_TECHNICIAN_CODE_H
#define LABHOST_TECHNICIAN_CODE_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace host::store {

// The technician file's codes have exactly this many characters.
inline constexpr std::size_t kTechnicianCodeLength = 4;

// `typed` in the form the file keys by: its trailing blanks dropped, its
// ASCII letters in capitals, blank-padded to kTechnicianCodeLength. All
// blanks (or empty) is four blanks: no technician, which callers refuse or
// allow. None when, its trailing blanks dropped, it is longer than that or
// holds a character that is not printable ASCII.
std::optional<std::string> technician_code(std::string_view typed);

}  // namespace host::store

#endif
