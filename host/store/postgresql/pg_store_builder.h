// Making a store in a database on a PostgreSQL server: the schema, and for a
// demo its rows by COPY, all in one transaction, so a build that fails or is
// cut off leaves the database as it was. A database that holds any of the
// store's tables already is refused and left untouched.
#ifndef HOST_STORE_POSTGRESQL_PG_STORE_BUILDER_H
#define HOST_STORE_POSTGRESQL_PG_STORE_BUILDER_H

#include <cstddef>
#include <functional>
#include <string>

#include "host/progress/work_progress.h"
#include "host/store/command_outcomes.h"
#include "host/store/postgresql/pg_copy_writer.h"
#include "host/store/store_rows.h"
#include "labhost/store_export.h"

namespace host::store::postgresql {

// The schema alone. kRefused: the database's encoding is not UTF8, or it
// holds the store's tables; the message starts with the URI without its
// password.
LABHOST_STORE_API CommandOutcome create_store(const std::string& uri);

// The schema and whatever `fill` writes (the demo generator's rows, the
// same as a SQLite demo file's), sent by COPY in runs of about
// `batch_bytes`; the keys and secondary indexes are built after the rows,
// told to `progress` as the stage "indexing", one unit each.
LABHOST_STORE_API CommandOutcome
build_store(const std::string& uri, const std::function<void(RowWriter&)>& fill,
            std::size_t batch_bytes = kCopyBatchBytes,
            host::progress::WorkProgress& progress = host::progress::no_progress());

}  // namespace host::store::postgresql

#endif
