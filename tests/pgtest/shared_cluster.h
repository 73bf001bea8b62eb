// The cluster a test run shares. Under CTest the fixture test starts it and
// LABLOOKUP_TEST_PG holds its URI; a test program run by hand without it
// starts a cluster of its own, on first need, for the rest of the process.
#ifndef TESTS_PGTEST_SHARED_CLUSTER_H
#define TESTS_PGTEST_SHARED_CLUSTER_H

#include <gtest/gtest.h>

#include <string>

namespace pgtest {

enum class ServerState { kPresent, kMissing, kBroken };

struct ServerCheck {
  ServerState state = ServerState::kBroken;
  std::string message;  // why it is missing or broken
};

// Whether this machine has the PostgreSQL server binaries (asked once a
// process). Missing is kBroken when LABLOOKUP_REQUIRE_POSTGRESQL is set.
const ServerCheck& check_server();

// The URI of the shared cluster's postgres database; throws when a cluster
// of this process's own cannot be started.
const std::string& shared_cluster_uri();

// `uri` naming the database `name` in place of its own; throws on a
// conninfo that is not a postgresql:// or postgres:// URI.
std::string uri_with_database(const std::string& uri, const std::string& name);

// A test that needs a PostgreSQL server: skipped where there is none, failed
// where one is required.
class PostgresqlTest : public ::testing::Test {
 protected:
  void SetUp() override;
};

}  // namespace pgtest

#endif
