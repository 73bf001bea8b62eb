// Quoting by doubling the quote, as SQL does with standard_conforming_strings
// on (every supported server's default).
#include "sql_quoting.h"

namespace pgtest {
namespace {

std::string quoted_with(std::string_view text, char quote) {
  std::string quoted(1, quote);
  for (const char c : text) {
    quoted += c;
    if (c == quote) quoted += c;
  }
  return quoted + quote;
}

}  // namespace

std::string quoted_identifier(std::string_view name) {
  return quoted_with(name, '"');
}

std::string quoted_literal(std::string_view text) {
  return quoted_with(text, '\'');
}

}  // namespace pgtest
