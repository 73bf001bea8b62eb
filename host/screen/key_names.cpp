// The table of key names and the list reader.
#include "host/screen/key_names.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace host::screen {
namespace {

struct NamedKey {
  std::string_view name;
  TsKey key;
};

// Each name has more than one character, as key_from_name never looks up a single one here. Keep
// the size equal to the number of entries: a spare slot would have an empty name and so match an
// empty input.
constexpr std::array<NamedKey, 14> kNamedKeys = {{
    {"Up", TS_KEY_UP},
    {"Down", TS_KEY_DOWN},
    {"PgUp", TS_KEY_PGUP},
    {"PgDn", TS_KEY_PGDN},
    {"Home", TS_KEY_HOME},
    {"End", TS_KEY_END},
    {"Left", TS_KEY_LEFT},
    {"Right", TS_KEY_RIGHT},
    {"Enter", TS_KEY_ENTER},
    {"Esc", TS_KEY_ESCAPE},
    {"Bksp", TS_KEY_BACKSPACE},
    {"Ins", TS_KEY_INSERT},
    {"Del", TS_KEY_DELETE},
    {"Sel2", TS_KEY_SELECT2},
}};

bool same_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The cast is needed because std::tolower is undefined for a negative char other than
           // EOF.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool is_blank(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n';
}

}  // namespace

std::optional<TsKey> key_from_name(std::string_view name) {
  if (name.size() == 1) {
    const auto ch = static_cast<unsigned char>(name[0]);
    // From '!' to '~', so a blank or control byte is no key. Case is kept here: "a" gives 0x61 and
    // "A" gives 0x41.
    if (ch >= 0x21 && ch <= 0x7E) return TsKey{ch};
    return std::nullopt;
  }
  for (const NamedKey& named : kNamedKeys) {
    if (same_ignoring_case(name, named.name)) return named.key;
  }
  return std::nullopt;
}

std::optional<std::vector<TsKey>> keys_from_list(std::string_view list, std::string& unknown) {
  std::vector<TsKey> keys;
  std::size_t at = 0;
  while (at < list.size()) {
    if (is_blank(list[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < list.size() && !is_blank(list[end])) ++end;
    const std::string_view name = list.substr(at, end - at);
    const auto key = key_from_name(name);
    if (!key) {
      // Written only on failure; the keys read so far are dropped.
      unknown = std::string(name);
      return std::nullopt;
    }
    keys.push_back(*key);
    at = end;
  }
  // An empty or all-blank list gives an empty vector, not nullopt.
  return keys;
}

std::string key_name_list() {
  std::string names;
  for (const NamedKey& named : kNamedKeys) {
    if (!names.empty()) names += ' ';
    names += named.name;
  }
  return names;
}

}  // namespace host::screen
