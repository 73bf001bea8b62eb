// The statements that made a store of schema version 3, on each backend, as
// that version's tools ran them: the fixture every upgrade from version 3 is
// tested from.
#ifndef TESTS_HOST_STORE_VERSION3_SCHEMA_H
#define TESTS_HOST_STORE_VERSION3_SCHEMA_H

#include <string>

namespace store_test {

// The tables and PRAGMA user_version = 3 in one transaction, for an empty file.
std::string version3_sqlite_script();
// The tables and the version row in one transaction, for an empty database.
std::string version3_postgresql_script();
// pg_temp.set_up_store_roles(owner, desk) as version 3 defined it.
const char* version3_roles_function_sql();

}  // namespace store_test

#endif
