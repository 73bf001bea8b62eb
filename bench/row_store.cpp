// An SQLite row store: a flushed copy of the template file.
#include "row_store.h"

#include <fcntl.h>
#include <unistd.h>

#include "sqlite_side.h"

namespace bench {

namespace fs = std::filesystem;

RowStore sqlite_row_store(const fs::path& template_file, const fs::path& folder) {
  RowStore store;
  const fs::path database = folder / "lab.db";
  std::error_code error;
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(database.string() + suffix, error);
  if (!fs::copy_file(template_file, database, error)) {
    store.error = "cannot copy " + template_file.string() + ": " + error.message();
    return store;
  }
  const int file = open(database.c_str(), O_RDONLY);
  const bool flushed = file >= 0 && fsync(file) == 0;
  if (file >= 0) close(file);
  if (!flushed) {
    store.error = "cannot flush " + database.string();
    return store;
  }
  store.db = database.string();
  store.side = desk_load::sqlite_side(database);
  return store;
}

}  // namespace bench
