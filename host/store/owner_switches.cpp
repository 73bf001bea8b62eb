// The table of the owner's switches.
#include "host/store/owner_switches.h"

#include <algorithm>
#include <array>

namespace host::store {
namespace {

// Keeps the known switches in one constant table, handed out whole as a span or searched by name;
// the array's size is deduced from its rows.
constexpr std::array kSwitches = {
    OwnerSwitch{kAllowNoTechnician, false,
                "\"no technician\" (labdesk lookup --tech '') on a store where a technician "
                "has a password"},
};

}  // namespace

std::span<const OwnerSwitch> owner_switches() {
  return kSwitches;
}

const OwnerSwitch* owner_switch_named(std::string_view name) {
  const auto found = std::find_if(kSwitches.begin(), kSwitches.end(),
                                  [&](const OwnerSwitch& known) { return known.name == name; });
  // Points into the constant table, so it stays valid for the whole run and is not the caller's to
  // free.
  return found == kSwitches.end() ? nullptr : &*found;
}

}  // namespace host::store
