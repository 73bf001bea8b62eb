// The passwds rows as labstore tech lists and changes them, as every
// backend does it, and whether any technician has a password.
#ifndef HOST_STORE_RECORDS_TECHNICIAN_ROWS_H
#define HOST_STORE_RECORDS_TECHNICIAN_ROWS_H

#include <string>
#include <vector>

#include "host/store/command_outcomes.h"
#include "host/store/connection.h"
#include "host/store/technician_changes.h"
#include "labhost/store_export.h"

namespace host::store {

// Whether some technician of the store has a password; on a server asked of
// the store's any_password_set(), the hashes being out of the desk role's
// reach. Throws StoreError.
LABHOST_STORE_API bool technicians_have_passwords(Connection& database);

// The technicians in code order; kFailed when they cannot be read.
LABHOST_STORE_API CommandOutcome read_technicians(Connection& database, const std::string& shown,
                                                  std::vector<TechnicianEntry>& technicians);

// Adds, changes or removes a technician in one transaction. kRefused: add
// of a code a technician has, set or remove of one none has; kFailed: the
// store refused the write (a server's desk role may not), nothing changed.
LABHOST_STORE_API CommandOutcome change_technician(Connection& database, const std::string& shown,
                                                   const TechnicianChange& change);

}  // namespace host::store

#endif
