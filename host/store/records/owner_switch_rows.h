// The owner_switch table, by switch: read by the programs at open, listed
// and written by labstore switch as every backend does it.
#ifndef HOST_STORE_RECORDS_OWNER_SWITCH_ROWS_H
#define HOST_STORE_RECORDS_OWNER_SWITCH_ROWS_H

#include <string>
#include <vector>

#include "host/store/command_outcomes.h"
#include "host/store/connection.h"
#include "host/store/owner_switches.h"
#include "labhost/store_export.h"

namespace host::store {

// Whether `which` is on in the store: its row's value, else its default.
// Throws StoreError.
LABHOST_STORE_API bool owner_switch_on(Connection& database, const OwnerSwitch& which);

// Every row of the table, in name order. Throws StoreError.
LABHOST_STORE_API std::vector<StoredSwitch> stored_switches(Connection& database);

// labstore switch's work on an open store; `shown` names the store in what
// they say. kFailed: the store could not be read, or refused the write (a
// server's desk role may only read the table), which is then undone whole.
LABHOST_STORE_API CommandOutcome read_switches(Connection& database, const std::string& shown,
                                               std::vector<StoredSwitch>& stored);
LABHOST_STORE_API CommandOutcome write_switch(Connection& database, const std::string& shown,
                                              const OwnerSwitch& which, bool on);

}  // namespace host::store

#endif
