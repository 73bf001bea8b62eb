// Splitting a name key into the last and first name that name order compares.
#include "host/store/records/name_key.h"

#include <algorithm>
#include <string_view>

#include "hostapi/sample_store.h"

namespace host::store {
namespace {

std::string_view trim_blanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // Text that is empty or all blanks ends here, since substr from npos would throw.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

NameKey parse_name_key(const char* key) {
  const char* end = std::find(key, key + SAMPLE_STORE_NAME_KEY_LENGTH, '\0');
  const std::string_view text(key, static_cast<std::size_t>(end - key));
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return {std::string(trim_blanks(text)), "", ""};
  NameKey name{std::string(trim_blanks(text.substr(0, comma))), "", ""};
  std::string_view first = trim_blanks(text.substr(comma + 1));
  // A view of its own: the full stop taken off it stays in the first name when no initial is
  // found, so "Thomas Jr." is kept whole.
  std::string_view last_word = first;
  if (!last_word.empty() && last_word.back() == '.') last_word.remove_suffix(1);
  const std::size_t blank = last_word.rfind(' ');
  // "Thomas A" has 8 characters and its last blank at 6: 8 - 6 = 2 leaves one letter. A lone "A"
  // has no blank and stays the first name.
  if (blank != std::string_view::npos && last_word.size() - blank == 2) {
    name.initial = std::string(last_word.substr(blank + 1));
    first = trim_blanks(last_word.substr(0, blank));
  }
  name.first = std::string(first);
  return name;
}

}  // namespace host::store
