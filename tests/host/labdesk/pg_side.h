// The load's PostgreSQL side: the writer on a libpq connection of its own,
// and the WAL the server wrote since the watch began as the journal.
#ifndef TESTS_HOST_LABDESK_PG_SIDE_H
#define TESTS_HOST_LABDESK_PG_SIDE_H

#include <string>

#include "desk_load.h"

namespace desk_load {

// For the store database `uri`: a writer that commits each sample with its
// procedures in one BEGIN ... COMMIT, waiting for a lock as long as the
// store's long timeout, and the bytes of WAL written since the first look
// (pg_current_wal_lsn, read at most every few milliseconds).
StoreSide pg_side(const std::string& uri);

}  // namespace desk_load

#endif
