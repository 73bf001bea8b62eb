// labstore check: whether a file is a sound host database, found without
// changing it: the schema the store expects, SQLite's integrity check, then
// the rows that break the schema's constraints.
#ifndef HOST_STORE_DATABASE_CHECK_H
#define HOST_STORE_DATABASE_CHECK_H

#include <string>

#include "host/progress/work_progress.h"
#include "host/store/command_outcomes.h"
#include "labhost/store_export.h"

namespace host::store {

// Never creates the file, and writes nothing to it. Tells `progress` of the
// stage "checking": the file's pages, then each of its tables, then each
// search for rows that break a constraint.
LABHOST_STORE_API DatabaseCheck
check_database(const std::string& path,
               host::progress::WorkProgress& progress = host::progress::no_progress());

}  // namespace host::store

#endif
