// Reading LABHOST_SCREEN_KEYS into the default headless driver's queue.
#include "host/screen/environment_keys.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace host::screen {
namespace {

// A blank-separated list of key names becomes key codes queued on a headless driver.
// keys_from_names cuts the list into words and has key_from_name resolve each one; the first
// failure discards the whole list. The driver therefore gets either all the keys or none, and is
// returned in both cases.
struct NamedKey {
  std::string_view name;
  TsKey key;
};

// The names labdesk's scripted mode reads, so one key list serves both.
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
  // The size test comes first because std::equal reads as many characters from b as a has. The
  // casts matter because tolower is undefined for negative char values other than EOF.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::optional<TsKey> key_from_name(std::string_view name) {
  // A single character keeps its case, unlike the table's names: "a" gives 0x61 and "A" gives
  // 0x41.
  if (name.size() == 1) {
    const auto ch = static_cast<unsigned char>(name[0]);
    if (ch >= 0x21 && ch <= 0x7E) return TsKey{ch};
    return std::nullopt;
  }
  for (const NamedKey& named : kNamedKeys) {
    if (same_ignoring_case(name, named.name)) return named.key;
  }
  return std::nullopt;
}

bool is_blank(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n';
}

}  // namespace

// An empty or all-blank list yields an empty vector, not nullopt, and `unknown` is written only on
// failure.
std::optional<std::vector<TsKey>> keys_from_names(std::string_view names, std::string& unknown) {
  std::vector<TsKey> keys;
  std::size_t at = 0;
  while (at < names.size()) {
    if (is_blank(names[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < names.size() && !is_blank(names[end])) ++end;
    const std::string_view name = names.substr(at, end - at);
    const std::optional<TsKey> key = key_from_name(name);
    if (!key) {
      unknown = std::string(name);
      return std::nullopt;
    }
    keys.push_back(*key);
    at = end;
  }
  return keys;
}

std::unique_ptr<HeadlessDriver> headless_driver_from_environment() {
  auto driver = std::make_unique<HeadlessDriver>();
  const char* names = std::getenv(kScreenKeysVariable);
  // With nothing queued, the driver's first next_event reports kNoMoreInput.
  if (names == nullptr) return driver;
  std::string unknown;
  const std::optional<std::vector<TsKey>> keys = keys_from_names(names, unknown);
  if (!keys) {
    std::fprintf(stderr, "%s: \"%s\" is not a key; no keys queued\n", kScreenKeysVariable,
                 unknown.c_str());
    return driver;
  }
  for (const TsKey key : *keys) driver->push_key(key);
  return driver;
}

}  // namespace host::screen
