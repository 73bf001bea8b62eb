// Bringing a host database of an earlier version to this schema, in one
// transaction: version 1 gains the name order keys and their index,
// versions 1 and 2 the index of each patient's samples newest first, and
// versions 1 to 3 the owner's switches, the login's throttle per technician
// code and the store's secret, losing the former lock rows per working
// context.
#ifndef HOST_STORE_SCHEMA_UPGRADE_H
#define HOST_STORE_SCHEMA_UPGRADE_H

#include <string>

#include "host/progress/work_progress.h"
#include "host/store/command_outcomes.h"
#include "labhost/store_export.h"

namespace host::store {

// Upgrades the file at `path`, of an earlier version: kDone, or
// kAlreadyCurrent for a sound file of this version, which it leaves as it
// is; kFailed when reading or writing the
// file failed (a full disk, an I/O error, a lock), the file then as it was
// and no side file of SQLite's that the upgrade made left beside it;
// kNotAnEarlierVersion for anything else. Tells `progress` of the stages
// "indexing" (the indexes the version lacks, one unit each) and, for
// version 1, "upgrading" (the patients, as their name order keys are made).
LABHOST_STORE_API UpgradeOutcome
upgrade_schema(const std::string& path,
               host::progress::WorkProgress& progress = host::progress::no_progress());

}  // namespace host::store

#endif
