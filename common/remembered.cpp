// Writing and reading the remembered-selection entries of the settings store.
#include "common/remembered.h"

#include <cctype>
#include <cstdio>

#include "hostapi/common_services.h"
#include "hostapi/settings_store.h"

namespace common {
namespace {

constexpr std::size_t kValueCapacity = SETTINGS_VALUE_CAPACITY;

const char* prefix_of(Remembered entry) {
  return entry == Remembered::kSample ? "L_samall:" : "L_pat:";
}

using SettingsKey = std::array<char, kSettingsKeyCapacity>;

bool write_entry(const SettingsKey& key, uint32_t unique) {
  char value[kValueCapacity];
  // Eight hex digits at most, which the value always holds: nothing to cut.
  static_assert(kValueCapacity > 8);
  (void)std::snprintf(value, sizeof value, "%lX", static_cast<unsigned long>(unique));
  return WriteSetting(key.data(), value) == 0;
}

bool remember(Remembered entry, uint32_t unique) {
  return write_entry(remembered_key(entry), unique);
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::array<char, kSettingsKeyCapacity> remembered_key(Remembered entry) {
  std::array<char, kSettingsKeyCapacity> key{};
  // The context id is asked afresh for every key: the host may switch contexts.
  // The longer prefix and eight hex digits always fit: nothing to cut.
  static_assert(kSettingsKeyCapacity >= sizeof "L_samall:" + 8);
  (void)std::snprintf(key.data(), key.size(), "%s%lX", prefix_of(entry),
                      static_cast<unsigned long>(CurrentContextId()));
  return key;
}

bool RememberSample(uint32_t sample) {
  return remember(Remembered::kSample, sample);
}

bool RememberPatient(uint32_t patient) {
  return remember(Remembered::kPatient, patient);
}

bool RememberSampleAndPatient(uint32_t sample, uint32_t patient) {
  // One key for the write and for putting it back, whatever context the
  // host switches to meanwhile.
  const SettingsKey sample_key = remembered_key(Remembered::kSample);
  // The host cannot make the two writes one: what the sample's entry held is
  // kept to put back. An entry that cannot be read counts as none.
  char before[kValueCapacity] = "";
  if (ReadSetting(sample_key.data(), before) != 0) before[0] = '\0';
  before[kValueCapacity - 1] = '\0';  // the host's promise, kept in every build
  if (!write_entry(sample_key, sample)) return false;
  if (remember(Remembered::kPatient, patient)) return true;
  // Nothing is left to try when this is refused as well; the host has heard
  // of both failures.
  (void)WriteSetting(sample_key.data(), before);
  return false;
}

std::optional<uint32_t> parse_remembered_value(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) ++at;
  // A minus sign converts, but only to a number no entry of ours can hold.
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    if (text[at] == '-') return std::nullopt;
    ++at;
  }
  const std::string_view rest = text.substr(at);
  if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X') &&
      hex_digit(rest[2]) >= 0) {
    at += 2;
  }
  uint64_t value = 0;
  std::size_t digits = 0;
  for (; at < text.size() && hex_digit(text[at]) >= 0; ++at, ++digits) {
    value = value * 16 + static_cast<uint64_t>(hex_digit(text[at]));
    if (value > UINT32_MAX) return std::nullopt;  // never truncated into another record's id
  }
  if (digits == 0) return std::nullopt;
  return static_cast<uint32_t>(value);
}

bool find_remembered(Remembered entry, SampleStore* store) {
  char value[kValueCapacity] = "";
  const auto key = remembered_key(entry);
  if (ReadSetting(key.data(), value) != 0) return false;
  value[kValueCapacity - 1] = '\0';  // the host's promise, kept in every build
  const std::optional<uint32_t> unique = parse_remembered_value(value);
  if (!unique) return false;
  const int32_t found = entry == Remembered::kSample ? FindSampleByUnique(store, *unique)
                                                     : FindPatientByUnique(store, *unique);
  return found == 0;
}

}  // namespace common
