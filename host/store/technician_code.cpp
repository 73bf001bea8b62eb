// Technician codes folded one way.
#include "host/store/technician_code.h"

namespace host::store {

std::optional<std::string> normalised_technician_code(std::string_view typed) {
  if (typed.size() > kTechnicianCodeLength) return std::nullopt;
  if (typed.find_first_not_of(' ') == std::string_view::npos) return std::nullopt;
  std::string code;
  for (const char ch : typed) {
    if (ch < 0x20 || ch > 0x7E) return std::nullopt;
    // ASCII alone: a locale's upper case would fold other bytes too.
    code += ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
  }
  code.resize(kTechnicianCodeLength, ' ');
  return code;
}

}  // namespace host::store
