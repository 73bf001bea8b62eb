// The side files SQLite makes beside a database (-wal, -shm, -journal) that
// a connection of labstore's made and left behind after it failed: taken
// away once no other connection has the database open.
#ifndef HOST_STORE_SQLITE_UNUSED_SIDE_FILES_H
#define HOST_STORE_SQLITE_UNUSED_SIDE_FILES_H

#include <filesystem>
#include <string>
#include <vector>

#include "labhost/store_export.h"

namespace host::store {

class LABHOST_STORE_API SideFilesMade {
 public:
  // Notes which side files of the database at `path` are absent now, before
  // the connection opens it.
  explicit SideFilesMade(const std::string& path);

  // After the connection closed on a failure that committed nothing:
  // removes the side files made since, holding SQLite's lock against every
  // reader and writer meanwhile, and only when it can be had (no other
  // connection has the file open). A -journal with content is left: it
  // may be hot, SQLite's to roll back at the next open. Only for a process
  // that holds no other connection to the file: POSIX locks are the
  // process's, and would neither see nor survive its other connections.
  void remove_if_unused() const;

 private:
  std::string database_;
  std::vector<std::filesystem::path> absent_;
};

}  // namespace host::store

#endif
