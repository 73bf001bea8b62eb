// liblabhost_icu.so: the collator and the upper-casing behind name order
// and the demo data, the store's one user of ICU (see icu_module.h).
#include "host/store/collation/icu_module.h"

#include <unicode/locid.h>
#include <unicode/ucol.h>
#include <unicode/unistr.h>
#include <unicode/uvernum.h>
#include <unicode/uversion.h>

#include <cstring>
#include <string>

namespace {

// Each function of the table is noexcept: no exception of the module's C++
// runtime (libstdc++.so, which ICU brings) unwinds into a caller that may run
// another, such as a program that holds its own.

icu::UnicodeString from_utf8(const char* utf8, std::int32_t length) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8, length));
}

void* open_collator(const char* locale, char* version, std::size_t version_size) noexcept {
  UErrorCode status = U_ZERO_ERROR;
  UCollator* collator = ucol_open(locale, &status);
  // A fallback to root is ICU's answer to a name it does not know: refused,
  // so that a mistyped setting is seen rather than silently ignored.
  if (U_FAILURE(status) || (status == U_USING_DEFAULT_WARNING && locale[0] != '\0')) {
    if (collator != nullptr) ucol_close(collator);
    return nullptr;
  }
  ucol_setStrength(collator, UCOL_PRIMARY);
  UVersionInfo info;
  ucol_getVersion(collator, info);
  char text[U_MAX_VERSION_STRING_LENGTH];
  u_versionToString(info, text);
  std::strncpy(version, text, version_size - 1);
  version[version_size - 1] = '\0';
  return collator;
}

void close_collator(void* collator) noexcept {
  ucol_close(static_cast<UCollator*>(collator));
}

std::int32_t sort_key(const void* collator, const char* utf8, std::int32_t length,
                      std::uint8_t* key, std::int32_t capacity) noexcept {
  const icu::UnicodeString text = from_utf8(utf8, length);
  return ucol_getSortKey(static_cast<const UCollator*>(collator), text.getBuffer(), text.length(),
                         key, capacity);
}

std::int32_t to_upper(const char* utf8, std::int32_t length, char* upper,
                      std::int32_t capacity) noexcept {
  std::string result;
  from_utf8(utf8, length).toUpper(icu::Locale::getRoot()).toUTF8String(result);
  const auto needed = static_cast<std::int32_t>(result.size());
  // NOLINTNEXTLINE(bugprone-not-null-terminated-result): counted bytes, as icu_module.h says
  if (needed <= capacity) std::memcpy(upper, result.data(), result.size());
  return needed;
}

constexpr host::store::IcuFunctions kFunctions{host::store::kIcuModuleLayout,
                                               U_ICU_VERSION,
                                               open_collator,
                                               close_collator,
                                               sort_key,
                                               to_upper};

}  // namespace

extern "C" __attribute__((visibility("default"))) const host::store::IcuFunctions*
labhost_icu_functions() {
  return &kFunctions;
}
