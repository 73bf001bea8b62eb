// Choosing the locale from the environment within the library's rules.
#include "host/labdesk/terminal_locale.h"

#include <langinfo.h>

#include <cctype>
#include <clocale>

namespace labdesk {
namespace {

bool prints_any_high_byte() {
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    if (std::isprint(byte) != 0) return true;
  }
  return false;
}

}  // namespace

// The "C" locale is in every C library: setting it cannot fail.
std::string adopt_terminal_locale() {
  if (std::setlocale(LC_ALL, "") == nullptr) (void)std::setlocale(LC_ALL, "C");
  (void)std::setlocale(LC_NUMERIC, "C");
  // In UTF-8 (and ASCII) a single byte past 0x7F is no character: isprint
  // is false, as the library's pick lists need for host bytes.
  if (prints_any_high_byte()) (void)std::setlocale(LC_CTYPE, "C");
  return nl_langinfo(CODESET);
}

}  // namespace labdesk
