// The host database's schema on a PostgreSQL server: the same tables,
// columns, checks, keys and indexes as the SQLite file's (schema.h), in
// PostgreSQL's types, with the version in a table of its own.
#ifndef HOST_STORE_POSTGRESQL_SCHEMA_H
#define HOST_STORE_POSTGRESQL_SCHEMA_H

#include <string>

namespace host::store::postgresql {

// The version the script records in schema_version; the SQLite schema's
// kSchemaVersion, which a test holds them to.
inline constexpr int kSchemaVersion = 4;

// The tables and indexes, as docs/host-database.md shows them.
const char* schema_sql();

// The part of them version 4 added (the owner's switches, the login's
// throttle and the store's secret), which the upgrade from version 3 makes.
const char* version4_tables_sql();

// schema_sql(), the row of schema_version and the login's functions
// (login_functions.h), in one transaction: what an empty database runs to
// become a store.
std::string create_schema_script();

}  // namespace host::store::postgresql

#endif
