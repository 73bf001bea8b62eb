// Name order for people: ICU sort keys of a patient's last name, first name
// and middle initial, stored in patient.name_order so one index orders them.
// ICU itself is in a module loaded on first need (icu_loader.h): an open
// whose keys are current under the running ICU does not load it.
#ifndef HOST_STORE_NAME_COLLATION_H
#define HOST_STORE_NAME_COLLATION_H

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>

#include "host/store/export.h"

namespace host::store {

// The setting naming the collation (an ICU locale: "", "de",
// "de@collation=phonebook"), and the one recording what the stored keys
// were made with: "LOCALE VERSION icu BUILD", the collation, ICU's version
// of it and the ICU build that made them.
inline constexpr char kCollationSetting[] = "host.collation";
inline constexpr char kCollationKeysSetting[] = "host.collation.keys";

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

// The collation `db` names in host.collation (root when unset).
LABHOST_STORE_API std::shared_ptr<const NameCollation> open_name_collation(sqlite3* db);

// The collation `db` names in host.collation ("", root, when unset).
LABHOST_STORE_API std::string collation_setting(sqlite3* db);

// Whether `db` has patients whose keys are missing, or were not stamped
// with `locale` (its host.collation) and this store's ICU build: told
// without ICU, by a setting read and an indexed probe.
LABHOST_STORE_API bool name_order_needs_refresh(sqlite3* db, const std::string& locale);

// Makes the keys missing in `db` (rows the sqlite3 shell added), or all of
// them when they were made under another collation or version of it, in one
// write transaction, and records the stamp when it names another ICU build;
// nothing is written when every key is there and the stamp current.
LABHOST_STORE_API void refresh_name_order(sqlite3* db, const NameCollation& collation);

// Makes every key and records the stamp, within the caller's transaction.
LABHOST_STORE_API void rebuild_name_order(sqlite3* db, const NameCollation& collation);

}  // namespace host::store

#endif
