// labstore upgrade on a PostgreSQL store: one of version 3 gains the
// owner's switches and the login's throttle and functions; a current one is
// left as it is, any other version is refused by name.
#ifndef HOST_STORE_POSTGRESQL_PG_STORE_UPGRADE_H
#define HOST_STORE_POSTGRESQL_PG_STORE_UPGRADE_H

#include <string>

#include "host/progress/work_progress.h"
#include "host/store/command_outcomes.h"
#include "labhost/store_export.h"

namespace host::store::postgresql {

// kDone for a store of version 3, brought to this version in one
// transaction that stands only if the result passes the schema check;
// kAlreadyCurrent for a store of this version. Either then makes the name
// order keys that need making, told to `progress` as the stage
// "upgrading", one unit a patient. Else kNotAnEarlierVersion naming what
// was found (also a database whose encoding is not UTF8, or a store of
// version 3 that lacks part of its schema); kFailed when the server cannot
// be asked or refuses a write.
LABHOST_STORE_API UpgradeOutcome upgrade_store(
    const std::string& uri, host::progress::WorkProgress& progress = host::progress::no_progress());

}  // namespace host::store::postgresql

#endif
