// The one normalisation of a typed technician code.
#include "labhost/technician_code.h"

namespace host::store {

std::optional<std::string> technician_code(std::string_view typed) {
  // Forms and padded records hand codes over with blanks after them.
  const std::size_t end = typed.find_last_not_of(' ');
  typed = end == std::string_view::npos ? std::string_view() : typed.substr(0, end + 1);
  if (typed.size() > kTechnicianCodeLength) return std::nullopt;
  std::string code;
  code.reserve(kTechnicianCodeLength);
  for (const char ch : typed) {
    if (ch < 0x20 || ch > 0x7E) return std::nullopt;
    // ASCII only, never the locale's: a code is the same code on every desk.
    code.push_back(ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch);
  }
  code.resize(kTechnicianCodeLength, ' ');
  return code;
}

}  // namespace host::store
