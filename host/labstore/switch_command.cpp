// labstore switch PATH|URI [NAME [on|off]]: the owner's switches, listed,
// one shown, or one set. On a server it runs as the store's owner: the desk
// role may only read them, and the server refuses its write (exit 1).
#include <string>
#include <string_view>
#include <vector>

#include "host/labstore/command_output.h"
#include "host/labstore/commands.h"
#include "host/store/owner_switches.h"
#include "host/store/store_backend.h"

namespace labstore {
namespace {

using host::store::OwnerSwitch;
using host::store::StoredSwitch;

std::string switch_names() {
  std::string names;
  for (const OwnerSwitch& known : host::store::owner_switches()) {
    names += (names.empty() ? "" : ", ") + std::string(known.name);
  }
  return names;
}

// "allow-no-technician  off  default  what it allows": its value, whether
// the store set it or it is at its default, and what it means.
std::string switch_line(const OwnerSwitch& known, const std::vector<StoredSwitch>& stored) {
  for (const StoredSwitch& row : stored) {
    if (row.name == known.name) {
      return std::string(known.name) + "  " + row.value + "  set      " +
             std::string(known.meaning);
    }
  }
  return std::string(known.name) + "  " + (known.default_on ? "on " : "off") + "  default  " +
         std::string(known.meaning);
}

}  // namespace

int switch_command(const Arguments& arguments) {
  if (arguments.empty() || arguments.size() > 3) {
    return usage_error("switch takes a PATH or URI, then a switch's NAME and on or off");
  }
  const std::string database(arguments[0]);
  const OwnerSwitch* named = nullptr;
  if (arguments.size() >= 2) {
    named = host::store::owner_switch_named(arguments[1]);
    if (named == nullptr) {
      return usage_error("switch: no switch is named " + std::string(arguments[1]) +
                         "; the switches: " + switch_names());
    }
  }
  if (arguments.size() == 3 && arguments[2] != "on" && arguments[2] != "off") {
    return usage_error("switch: a switch is on or off, not " + std::string(arguments[2]));
  }
  const host::store::StoreBackend& backend = host::store::backend_for(database);
  if (arguments.size() == 3) {
    const bool on = arguments[2] == "on";
    if (const int status = outcome_status(backend.set_owner_switch(database, *named, on));
        status != 0) {
      return status;
    }
    say(stdout, backend.shown(database) + ": " + std::string(named->name) + " " +
                    std::string(arguments[2]));
    return 0;
  }
  std::vector<StoredSwitch> stored;
  if (const int status = outcome_status(backend.list_owner_switches(database, stored));
      status != 0) {
    return status;
  }
  if (named != nullptr) {
    say(stdout, switch_line(*named, stored));
    return 0;
  }
  for (const OwnerSwitch& known : host::store::owner_switches()) {
    say(stdout, switch_line(known, stored));
  }
  // Rows a newer program set, or a hand: shown, never read.
  for (const StoredSwitch& row : stored) {
    if (host::store::owner_switch_named(row.name) == nullptr) {
      say(stdout,
          row.name + "  " + row.value + "  set      (a switch this labstore does not know)");
    }
  }
  return 0;
}

}  // namespace labstore
