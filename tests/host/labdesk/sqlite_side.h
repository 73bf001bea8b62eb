// The load's SQLite side: the writer on a plain SQLite connection of its own,
// and the WAL file as the journal to watch.
#ifndef TESTS_HOST_LABDESK_SQLITE_SIDE_H
#define TESTS_HOST_LABDESK_SQLITE_SIDE_H

#include <filesystem>

#include "desk_load.h"

namespace desk_load {

// For the database file `database`: a writer that commits each sample with
// its procedures in one BEGIN IMMEDIATE ... COMMIT, waiting for the lock
// with the store's long timeout, and the size of the file's WAL.
StoreSide sqlite_side(const std::filesystem::path& database);

}  // namespace desk_load

#endif
