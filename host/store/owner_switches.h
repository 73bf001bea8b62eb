// The owner's switches the programs know: settings of a store that only its
// owner may write, each on or off. Adding one is a row of owner_switches()
// and the code that reads it.
#ifndef HOST_STORE_OWNER_SWITCHES_H
#define HOST_STORE_OWNER_SWITCHES_H

#include <span>
#include <string>
#include <string_view>

#include "labhost/store_export.h"

namespace host::store {

struct OwnerSwitch {
  std::string_view name;     // as labstore switch takes it
  bool default_on = false;   // while the store holds no row for it
  std::string_view meaning;  // one line, for labstore switch's list
};

// "no technician" (four blanks, who sees every confidential procedure where
// no site decides) on a store where some technician has a password.
inline constexpr std::string_view kAllowNoTechnician = "allow-no-technician";

// Every switch, in the order labstore lists them.
LABHOST_STORE_API std::span<const OwnerSwitch> owner_switches();

// The switch of that name; null for a name no program knows.
LABHOST_STORE_API const OwnerSwitch* owner_switch_named(std::string_view name);

// A row of the store's owner_switch table, known to the programs or not.
struct StoredSwitch {
  std::string name;
  std::string value;  // "on" or "off": the table's check allows no other
};

}  // namespace host::store

#endif
