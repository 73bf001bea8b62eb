// Making a store in a database on a PostgreSQL server: the schema, and for a
// demo its rows by COPY, all in one transaction, so a build that fails or is
// cut off leaves the database as it was. A database that holds any of the
// store's tables already is refused and left untouched.
#ifndef HOST_STORE_POSTGRESQL_PG_STORE_BUILDER_H
#define HOST_STORE_POSTGRESQL_PG_STORE_BUILDER_H

#include <cstddef>
#include <functional>
#include <string>

#include "host/demo/demo_generator.h"
#include "host/progress/work_progress.h"
#include "host/store/postgresql/pg_copy_writer.h"
#include "host/store/postgresql/pg_store_build.h"
#include "host/store/store_rows.h"

namespace host::store::postgresql {

// The schema alone.
StoreBuild create_store(const std::string& uri);

// The schema and the demo content `options` give, the same rows as the
// SQLite demo file's; `summary`, when given, gets the counts. `progress`
// hears the generator's stages (write_demo_rows), then build_store's.
StoreBuild generate_demo_store(
    const std::string& uri, const DemoOptions& options, DemoSummary* summary = nullptr,
    host::progress::WorkProgress& progress = host::progress::no_progress());

// The schema and whatever `fill` writes, sent by COPY in runs of about
// `batch_bytes`; the keys and secondary indexes are built after the rows,
// told to `progress` as the stage "indexing", one unit each.
StoreBuild build_store(const std::string& uri, const std::function<void(DemoRowWriter&)>& fill,
                       std::size_t batch_bytes = kCopyBatchBytes,
                       host::progress::WorkProgress& progress = host::progress::no_progress());

}  // namespace host::store::postgresql

#endif
