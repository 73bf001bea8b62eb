// A technician code as the store keeps it and every program matches it:
// ASCII upper case, blank-padded to 4.
#ifndef HOST_STORE_TECHNICIAN_CODE_H
#define HOST_STORE_TECHNICIAN_CODE_H

#include <optional>
#include <string>
#include <string_view>

#include "labhost/store_export.h"

namespace host::store {

inline constexpr std::size_t kTechnicianCodeLength = 4;

// `typed` in upper case, blank-padded to 4; none for a text that names no
// technician: empty or all blanks (four blanks are "no technician"), longer
// than 4, or holding a character outside printable ASCII.
LABHOST_STORE_API std::optional<std::string> normalised_technician_code(std::string_view typed);

}  // namespace host::store

#endif
