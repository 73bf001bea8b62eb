// passwds.password_hash: the one place a technician's password is kept, as a
// hash. Read and written here only (a login reads it through
// technician_login.h); the record the host reads (the technician file)
// never carries it.
#ifndef HOST_STORE_RECORDS_TECHNICIAN_PASSWORDS_H
#define HOST_STORE_RECORDS_TECHNICIAN_PASSWORDS_H

#include <optional>
#include <string>
#include <string_view>

#include "host/store/command_outcomes.h"
#include "host/store/connection.h"
#include "host/store/store_backend.h"
#include "labhost/store_export.h"

namespace host::store {

struct TechnicianPassword {
  bool found = false;               // the file holds a technician of that code
  std::optional<std::string> hash;  // none: no password set
};

// The technician `code` (4 characters) and the hash of its password. Throws
// StoreError on a database failure.
LABHOST_STORE_API TechnicianPassword technician_password(Connection& database,
                                                         std::string_view code);

// Sets the hash of `code`'s password, or clears it (NULL) when `hash` is
// none. False when no technician has that code. Throws StoreError.
LABHOST_STORE_API bool store_password_hash(Connection& database, std::string_view code,
                                           const std::optional<std::string>& hash);

// passwd's work on an open store, which every backend shares: the
// technician `code` is looked up first, then `hash` asked for and stored.
// kRefused: no such technician, or a store that cannot be read; kFailed:
// the write failed. `shown` names the store in what it says.
LABHOST_STORE_API CommandOutcome change_password_hash(Connection& database,
                                                      const std::string& shown,
                                                      std::string_view code,
                                                      const PasswordHashSource& hash);

}  // namespace host::store

#endif
