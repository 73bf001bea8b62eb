// The remembered-value reader over any settings text, against the C library's
// own hexadecimal conversion: only that record may be asked of the store,
// whose settings and finders this target answers from the input.
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "byte_reader.h"
#include "common/remembered.h"
#include "hostapi/common_services.h"
#include "hostapi/settings_store.h"
#include "require.h"

namespace {

using fuzz::require;
constexpr int32_t kFailure = 1;

// The host this target plays, set afresh for every input.
struct Host {
  uint32_t context = 0;
  bool has_value = false;
  std::string stored;  // copied into the reader's buffer as it stands, at most 80 bytes
  bool finds_every_record = false;
  std::string last_key;
  int finds = 0;
  bool found_by_sample = false;
  uint32_t asked = 0;
  std::string written_key;
  std::string written_value;
};
Host host;

// What "%lX" makes of the text, up to its first NUL, with a minus sign
// answered as no number (no record's id is negative).
std::optional<uint32_t> converted(const std::string& text) {
  const std::string c_text = text.substr(0, text.find('\0'));
  const std::size_t first = c_text.find_first_not_of(" \t\n\v\f\r");
  if (first != std::string::npos && c_text[first] == '-') return std::nullopt;
  // "0x" without a hex digit after it converts as the "0" alone, as C has
  // it; one Windows runtime's strtoull finds no number there instead.
  std::size_t digits = first == std::string::npos ? 0 : first;
  if (digits < c_text.size() && c_text[digits] == '+') ++digits;
  if (c_text.compare(digits, 1, "0") == 0 && digits + 1 < c_text.size() &&
      (c_text[digits + 1] == 'x' || c_text[digits + 1] == 'X') &&
      (digits + 2 == c_text.size() ||
       std::isxdigit(static_cast<unsigned char>(c_text[digits + 2])) == 0)) {
    return 0;
  }
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(c_text.c_str(), &end, 16);
  if (end == c_text.c_str() || errno == ERANGE || value > UINT32_MAX) return std::nullopt;
  return static_cast<uint32_t>(value);
}

std::string expected_key(common::Remembered entry, uint32_t context) {
  char key[64];
  std::snprintf(key, sizeof key, "%s%lX",
                entry == common::Remembered::kSample ? "L_samall:" : "L_pat:",
                static_cast<unsigned long>(context));
  return key;
}

int32_t find(uint32_t unique, bool by_sample) {
  ++host.finds;
  host.asked = unique;
  host.found_by_sample = by_sample;
  return host.finds_every_record ? 0 : kFailure;
}

// One read through find_remembered, checked: the key it asks under, the one
// record it may ask the store for, and its answer.
void check_find(common::Remembered entry) {
  host.finds = 0;
  host.last_key.clear();
  const bool found = common::find_remembered(entry, nullptr);
  require(host.last_key == expected_key(entry, host.context), "read under another key");
  // The reader keeps the buffer's last byte for a terminator of its own.
  const std::optional<uint32_t> value =
      host.has_value ? converted(host.stored.substr(0, SETTINGS_VALUE_CAPACITY - 1)) : std::nullopt;
  require(host.finds == (value ? 1 : 0), "the store asked without a number, or twice");
  if (value) {
    require(host.asked == *value, "the store asked for another record");
    require(host.found_by_sample == (entry == common::Remembered::kSample),
            "asked by the other kind of unique");
  }
  require(found == (value.has_value() && host.finds_every_record), "wrong answer");
}

}  // namespace

extern "C" {

uint32_t CurrentContextId(void) {
  return host.context;
}

int32_t ReadSetting(const char* key, char* value) {
  host.last_key = key;
  if (!host.has_value) return kFailure;
  std::memcpy(value, host.stored.data(), host.stored.size());
  return 0;
}

int32_t WriteSetting(const char* key, const char* value) {
  host.written_key = key;
  host.written_value = value;
  return 0;
}

int32_t FindSampleByUnique(SampleStore* /*store*/, uint32_t sample) {
  return find(sample, true);
}

int32_t FindPatientByUnique(SampleStore* /*store*/, uint32_t patient) {
  return find(patient, false);
}

}  // extern "C"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::ByteReader in(data, size);
  host = {};
  const uint8_t shape = in.byte();
  const auto entry = (shape & 1) != 0 ? common::Remembered::kPatient : common::Remembered::kSample;
  host.has_value = (shape & 2) == 0;
  host.finds_every_record = (shape & 4) == 0;
  host.context = in.u32();
  const uint32_t chosen = in.u32();
  // The text as the host keeps it: terminated within the buffer, unless the
  // input asks for one filling all 80 bytes with no terminator.
  std::string text = in.bytes(SETTINGS_VALUE_CAPACITY);
  if ((shape & 8) == 0) text = text.substr(0, SETTINGS_VALUE_CAPACITY - 1) + '\0';
  host.stored = text;

  require(common::parse_remembered_value(text.substr(0, text.find('\0'))) == converted(text),
          "conversion differs from %lX");
  check_find(entry);

  // What is written is read back as the same record, under the same key.
  if (entry == common::Remembered::kSample) {
    common::RememberSample(chosen);
  } else {
    common::RememberPatient(chosen);
  }
  require(host.written_key == expected_key(entry, host.context), "written under another key");
  host.has_value = true;
  host.stored = host.written_value + '\0';
  host.finds_every_record = true;
  check_find(entry);
  require(host.asked == chosen, "the remembered record does not come back");
  return 0;
}
