// Asked of the store each time, never kept: the owner may switch it between
// two runs.
#include "host/labdesk/no_technician.h"

#include <exception>

#include "labhost/configured_store.h"

namespace labdesk {

std::string no_technician_refusal() {
  const std::string refused = "no technician (--tech '') is refused";
  try {
    if (host::store::no_technician_allowed()) return "";
  } catch (const std::exception& failure) {
    return refused + ": the store cannot tell whether it allows it: " + failure.what();
  }
  return refused + " on this store, where a technician has a password, unless its owner " +
         "switches it on: labstore switch PATH|URI " + host::store::kNoTechnicianSwitch + " on";
}

}  // namespace labdesk
