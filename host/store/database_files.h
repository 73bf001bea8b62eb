// Whether a database file and what SQLite keeps beside it are the running
// user's own: checked before SQLite touches any of them, so that no file
// another user could write or plant is read as the database.
#ifndef HOST_STORE_DATABASE_FILES_H
#define HOST_STORE_DATABASE_FILES_H

#include <string>

#include "labhost/store_export.h"

namespace host::store {

// Why the database file at `path` is refused, in one line starting "PATH: "
// that names the folder or file, its owner or mode, and what it must be; ""
// when it may be used. Its folder (where SQLite makes its -wal, -shm and
// -journal; for a symbolic link, the linked file's, and the link's own too)
// must belong to the user running the program or to root and be writable
// by its owner alone, a sticky folder included; the file and each
// of those side files that is there must belong to that user or to root. A
// folder or file that cannot be looked at is left to the open to report.
LABHOST_STORE_API std::string database_files_refusal(const std::string& path);

// The same for a database about to be made at `path`: its folder alone.
LABHOST_STORE_API std::string database_folder_refusal(const std::string& path);

}  // namespace host::store

#endif
