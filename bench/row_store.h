// The store each row of the concurrency benchmark runs on: made anew from one
// template for every row, so that every row reads the same content and none
// inherits another's writes or journal. Only this part knows the kind of
// store; the load itself (desk_load.h) takes what --db says and a StoreSide.
#ifndef BENCH_ROW_STORE_H
#define BENCH_ROW_STORE_H

#include <filesystem>
#include <string>

#include "desk_load.h"

namespace bench {

struct RowStore {
  std::string db;  // what each terminal's --db says
  desk_load::StoreSide side;
  std::string error;  // not empty: the store could not be made
};

// An SQLite template file, copied to `folder`/lab.db (in place of the last
// row's copy and its side files) and flushed to the disk, so that no
// write-back of the copy competes with the row's own flushes.
RowStore sqlite_row_store(const std::filesystem::path& template_file,
                          const std::filesystem::path& folder);

#if BENCH_POSTGRESQL
// A database on the server of `template_uri`, made anew as a file copy of
// that URI's database under the name `row_name` (in place of the last row's)
// and checkpointed, so that no write-back of the copy competes with the
// row's own flushes.
RowStore postgresql_row_store(const std::string& template_uri, const std::string& row_name);
#endif

}  // namespace bench

#endif
