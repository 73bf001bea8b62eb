// The ICU collator behind name order.
#include "host/store/collation/name_collation.h"

#include <array>
#include <vector>

#include "host/store/collation/icu_loader.h"
#include "host/store/store_error.h"

namespace host::store {

NameCollation::NameCollation(const std::string& locale) {
  const IcuFunctions& icu = icu_functions();
  std::array<char, 32> version{};
  collator_ = icu.open_collator(locale.c_str(), version.data(), version.size());
  // A null result leaves nothing to close, and throwing here means the destructor never runs for
  // this object.
  if (collator_ == nullptr) {
    throw StoreError(std::string(kCollationSetting) + " \"" + locale +
                     "\" is not a collation this system knows");
  }
  // Locale "de", version "153.120" and build "72.1" give "de 153.120 icu 72.1";
  // name_order_stamp_current tests for exactly this shape, so change both together.
  stamp_ = locale + " " + version.data() + kIcuBuildMark + icu.icu_build;
}

NameCollation::~NameCollation() {
  // The constructor has already loaded the table, so this call neither loads nor throws.
  icu_functions().close_collator(collator_);
}

void NameCollation::append_key(std::string& to, std::string_view utf8) const {
  const IcuFunctions& icu = icu_functions();
  const auto size = static_cast<int32_t>(utf8.size());
  std::vector<uint8_t> key(64);
  int32_t length =
      icu.sort_key(collator_, utf8.data(), size, key.data(), static_cast<int32_t>(key.size()));
  // sort_key answers the whole length even when the key did not fit: 90 against 64 grows the
  // buffer to 90 and asks again.
  if (length > static_cast<int32_t>(key.size())) {
    key.resize(static_cast<std::size_t>(length));
    length = icu.sort_key(collator_, utf8.data(), size, key.data(), length);
  }
  // The length counts the terminating 0x00, kept as the field's end.
  to.append(reinterpret_cast<const char*>(key.data()), static_cast<std::size_t>(length));
}

std::string NameCollation::order_key(std::string_view last, std::string_view first,
                                     std::string_view initial) const {
  std::string key;
  append_key(key, last);
  append_key(key, first);
  append_key(key, initial);
  return key;
}

// The result points into the caller's `stamp` and must not outlive it; a stamp without the mark
// comes back whole.
std::string_view collation_part(std::string_view stamp) {
  const std::size_t mark = stamp.rfind(kIcuBuildMark);
  return mark == std::string_view::npos ? stamp : stamp.substr(0, mark);
}

bool name_order_stamp_current(std::string_view stamp, std::string_view locale) {
  // The collation's version is ICU's to tell; but one build of ICU gives
  // one collation one version, and the stamp's collation is known to it.
  const std::string expected_start = std::string(locale) + " ";
  const std::string expected_end = std::string(kIcuBuildMark) + kIcuBuild;
  // The strict size test demands a version between the two ends, and the first space after the
  // locale must be the mark's own. For "de 153.120 icu 72.1" that is position 10, or 19 - 9.
  return stamp.size() > expected_start.size() + expected_end.size() &&
         stamp.starts_with(expected_start) && stamp.ends_with(expected_end) &&
         stamp.find(' ', expected_start.size()) == stamp.size() - expected_end.size();
}

}  // namespace host::store
