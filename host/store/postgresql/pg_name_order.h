// The name order keys of a store on a PostgreSQL server (patient.name_order,
// BYTEA): made here, by the store's own ICU collation, and written back by
// unique_id, since the server cannot call the collation itself.
#ifndef HOST_STORE_POSTGRESQL_PG_NAME_ORDER_H
#define HOST_STORE_POSTGRESQL_PG_NAME_ORDER_H

#include <cstdint>
#include <string>

#include "host/progress/work_progress.h"
#include "host/store/connection.h"
#include "labhost/store_export.h"

namespace host::store::postgresql {

// How far the stored keys are from what `connection`'s collation makes.
enum class NameOrderState {
  kCurrent,   // nothing to do
  kRestamp,   // the keys are right; the stamp names another ICU build
  kOutdated,  // keys are missing, or were made under another collation
};

// Told by a setting read and an indexed probe; ICU is loaded only when the
// stamp names another build (to learn the collation's version).
LABHOST_STORE_API NameOrderState name_order_state(Connection& connection,
                                                  const std::string& locale);

// Makes the keys of patients without one, or of all of them when the stamp
// names another collation or version of it, and records the stamp, in one
// transaction, the rows locked as they are read. Writes nothing when all is
// current. Needs a role that may update patient (the owner). Answers the
// number of patients keyed; throws StoreError. `progress` hears the stage
// "upgrading" as the keys are written, one unit a patient.
LABHOST_STORE_API int64_t refresh_name_order(
    Connection& connection, host::progress::WorkProgress& progress = host::progress::no_progress());

// What the store does at open: a role that may update patient brings the
// keys up to date; any other (the desk) opens only a store whose keys are
// current, and throws StoreError telling to run labstore upgrade otherwise,
// since it cannot write them and the moves by name would skip or misplace
// patients.
void require_current_name_order(
    Connection& connection, const std::string& locale, const std::string& shown_name,
    host::progress::WorkProgress& progress = host::progress::no_progress());

}  // namespace host::store::postgresql

#endif
