// labstore check on a PostgreSQL store: the database's encoding (UTF8), its
// tables, columns, keys, checks and indexes against the schema's own (made
// for the comparison in this session's temporary schema, and rolled back),
// its version, and what the server does not keep true by itself: rows that
// break the schema's constraints (one dropped, a reference a disabled
// trigger let break), an index a failed build left unusable, name order
// keys that are missing or were made under another collation. Nothing of
// the store is written.
#ifndef HOST_STORE_POSTGRESQL_PG_STORE_CHECK_H
#define HOST_STORE_POSTGRESQL_PG_STORE_CHECK_H

#include <string>

#include "host/progress/work_progress.h"
#include "host/store/command_outcomes.h"
#include "labhost/store_export.h"

namespace host::store::postgresql {

// Findings start with the URI without its password. The comparison needs
// the right to make temporary tables (the owner has it). `progress` hears
// the stage "checking": each search for rows that break a constraint, then
// (in a store whose schema is the store's) its indexes and keys.
LABHOST_STORE_API DatabaseCheck check_store(
    const std::string& uri, host::progress::WorkProgress& progress = host::progress::no_progress());

}  // namespace host::store::postgresql

#endif
