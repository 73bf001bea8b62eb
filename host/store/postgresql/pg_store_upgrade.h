// labstore upgrade on a PostgreSQL store: one of version 3 is brought to
// this version, a current one is left as it is, any other version is
// refused by name.
#ifndef HOST_STORE_POSTGRESQL_PG_STORE_UPGRADE_H
#define HOST_STORE_POSTGRESQL_PG_STORE_UPGRADE_H

#include <string>

#include "host/progress/work_progress.h"
#include "host/store/command_outcomes.h"
#include "labhost/store_export.h"

namespace host::store::postgresql {

// kDone for a store of version 3, in one transaction; kAlreadyCurrent for
// a store of this version (nothing written but the name order keys that
// need making, told to `progress` as the stage "upgrading", one unit a
// patient), else kNotAnEarlierVersion naming what was found (also a
// database whose encoding is not UTF8, or a store of version 3 that lacks
// part of its schema); kFailed when the server cannot be asked or refuses
// a write.
LABHOST_STORE_API UpgradeOutcome upgrade_store(
    const std::string& uri, host::progress::WorkProgress& progress = host::progress::no_progress());

}  // namespace host::store::postgresql

#endif
