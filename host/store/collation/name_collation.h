// Name order for people: ICU sort keys of a patient's last name, first name
// and middle initial, stored in patient.name_order so one index orders them.
// ICU itself is in a module loaded on first need (icu_loader.h): an open
// whose keys are current under the running ICU does not load it. A SQLite
// file's keys are made by sqlite/name_order_keys.h.
#ifndef HOST_STORE_COLLATION_NAME_COLLATION_H
#define HOST_STORE_COLLATION_NAME_COLLATION_H

#include <memory>
#include <string>
#include <string_view>

#include "labhost/store_export.h"

namespace host::store {

// The setting naming the collation (an ICU locale: "", "de",
// "de@collation=phonebook"), and the one recording what the stored keys
// were made with: "LOCALE VERSION icu BUILD", the collation, ICU's version
// of it and the ICU build that made them.
inline constexpr char kCollationSetting[] = "host.collation";
inline constexpr char kCollationKeysSetting[] = "host.collation.keys";
// What stands between the collation's version and the ICU build in a stamp.
inline constexpr char kIcuBuildMark[] = " icu ";

class LABHOST_STORE_API NameCollation {
 public:
  // Loads the ICU module if need be. Throws StoreError when ICU knows no
  // such collation, or the module cannot be loaded.
  explicit NameCollation(const std::string& locale);
  ~NameCollation();
  NameCollation(const NameCollation&) = delete;
  NameCollation& operator=(const NameCollation&) = delete;

  // The fields' sort keys one after the other, each with the 0x00 ICU ends
  // it with, which sorts below every byte within a key: so the whole sorts
  // field by field. Case and accents are ignored (primary strength).
  std::string order_key(std::string_view last, std::string_view first,
                        std::string_view initial) const;
  // The collation, ICU's version of it and the ICU build: keys made under
  // another collation or version are made anew.
  const std::string& stamp() const { return stamp_; }

 private:
  void append_key(std::string& to, std::string_view utf8) const;

  void* collator_ = nullptr;  // the module's
  std::string stamp_;
};

// The stamp without its ICU build: what the keys' bytes depend on.
LABHOST_STORE_API std::string_view collation_part(std::string_view stamp);

// Whether keys stamped `stamp` are current for the collation `locale`
// under this store's ICU build: told without loading ICU.
LABHOST_STORE_API bool name_order_stamp_current(std::string_view stamp, std::string_view locale);

}  // namespace host::store

#endif
