// The shared commands on an open store, each through with_open_store.
#include "host/store/records/row_commands.h"

#include "host/store/records/owner_switch_rows.h"
#include "host/store/records/technician_passwords.h"
#include "host/store/records/technician_rows.h"

namespace host::store {

CommandOutcome RowCommandsBackend::set_password_hash(const std::string& database,
                                                     std::string_view code,
                                                     const PasswordHashSource& hash) const {
  return with_open_store(*this, database, [&](Connection& store, const std::string& shown) {
    return change_password_hash(store, shown, code, hash);
  });
}

CommandOutcome RowCommandsBackend::list_technicians(
    const std::string& database, std::vector<TechnicianEntry>& technicians) const {
  return with_open_store(*this, database, [&](Connection& store, const std::string& shown) {
    return read_technicians(store, shown, technicians);
  });
}

CommandOutcome RowCommandsBackend::change_technician(const std::string& database,
                                                     const TechnicianChange& change) const {
  return with_open_store(*this, database, [&](Connection& store, const std::string& shown) {
    return host::store::change_technician(store, shown, change);
  });
}

CommandOutcome RowCommandsBackend::list_owner_switches(const std::string& database,
                                                       std::vector<StoredSwitch>& stored) const {
  return with_open_store(*this, database, [&](Connection& store, const std::string& shown) {
    return read_switches(store, shown, stored);
  });
}

CommandOutcome RowCommandsBackend::set_owner_switch(const std::string& database,
                                                    const OwnerSwitch& which, bool on) const {
  return with_open_store(*this, database, [&](Connection& store, const std::string& shown) {
    return write_switch(store, shown, which, on);
  });
}

}  // namespace host::store
