// A row store: a flushed copy of the template file, or of the template
// database on its server.
#include "row_store.h"

#include <fcntl.h>
#include <unistd.h>

#include "sqlite_side.h"
#if BENCH_POSTGRESQL
#include "pg_bench_store.h"
#include "pg_side.h"
#endif

namespace bench {

namespace fs = std::filesystem;

RowStore sqlite_row_store(const fs::path& template_file, const fs::path& folder) {
  RowStore store;
  const fs::path database = folder / "lab.db";
  std::error_code error;
  // The copy below does not overwrite, so an old lab.db must be gone first. A leftover -wal or
  // -shm would belong to the previous database, not to the new copy. A file that is already absent
  // is no error here.
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(database.string() + suffix, error);
  if (!fs::copy_file(template_file, database, error)) {
    store.error = "cannot copy " + template_file.string() + ": " + error.message();
    return store;
  }
  // A read-only descriptor is enough: fsync flushes the file's dirty pages, whichever descriptor
  // wrote them.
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

#if BENCH_POSTGRESQL
RowStore postgresql_row_store(const std::string& template_uri, const std::string& row_name) {
  RowStore store;
  // The template's name is the URI's path, up to its query.
  const std::size_t scheme = template_uri.find("://");
  // With no "://", scheme + 3 wraps round to 2; the search is still valid and the check below
  // rejects the URI.
  const std::size_t path = template_uri.find('/', scheme + 3);
  const std::size_t query = template_uri.find('?');
  if (scheme == std::string::npos || path == std::string::npos || path + 1 >= query) {
    store.error = template_uri + ": no database named";
    return store;
  }
  const std::string template_name = template_uri.substr(path + 1, query - path - 1);
  // Connects through "postgres" because PostgreSQL will not copy a template that has other
  // sessions, nor drop the database a session is connected to.
  store.error = copy_database(uri_with_database(template_uri, "postgres"), template_name, row_name);
  if (!store.error.empty()) return store;
  store.db = uri_with_database(template_uri, row_name);
  store.side = desk_load::pg_side(store.db);
  return store;
}
#endif

}  // namespace bench
