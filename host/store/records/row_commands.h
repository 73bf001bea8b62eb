// The commands every backend runs alike on an open store: its technicians,
// their passwords and the owner's switches, through the shared rows.
#pragma once

#include "host/store/store_backend.h"

namespace host::store {

// A backend derives from this for the commands whose work is the same rows
// on any connection its open() gives; it writes the rest itself.
class RowCommandsBackend : public StoreBackend {
 public:
  CommandOutcome set_password_hash(const std::string& database, std::string_view code,
                                   const PasswordHashSource& hash) const override;
  CommandOutcome list_technicians(const std::string& database,
                                  std::vector<TechnicianEntry>& technicians) const override;
  CommandOutcome change_technician(const std::string& database,
                                   const TechnicianChange& change) const override;
  CommandOutcome list_owner_switches(const std::string& database,
                                     std::vector<StoredSwitch>& stored) const override;
  CommandOutcome set_owner_switch(const std::string& database, const OwnerSwitch& which,
                                  bool on) const override;
};

}  // namespace host::store
