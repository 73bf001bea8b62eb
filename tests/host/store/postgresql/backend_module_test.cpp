// libpq and the PostgreSQL module stay out of a process that opens a store
// on a SQLite file, and come in when the same process opens a store on the
// server: the probe (tests/host/store/backend_probe_main.cpp) reads its own
// /proc/self/maps after each.
#include <gtest/gtest.h>

#include "backend_probe.h"
#include "host/store/postgresql/schema.h"
#include "pg_connection.h"
#include "shared_cluster.h"
#include "temp_database.h"
#include "throwaway_database.h"

namespace {

class BackendModuleTest : public pgtest::PostgresqlTest {};

TEST_F(BackendModuleTest, MappedOnlyOnceAStoreOnTheServerIsOpened) {
  const store_test::TempDatabase sqlite_store;
  const pgtest::ThrowawayDatabase database;
  pgtest::Connection(database.uri()).exec(host::store::postgresql::create_schema_script());
  EXPECT_EQ(store_test::run_backend_probe(BACKEND_PROBE, sqlite_store.path(), database.uri()),
            "sqlite libpq=0 module=0\nuri libpq=1 module=1\n");
}

}  // namespace
