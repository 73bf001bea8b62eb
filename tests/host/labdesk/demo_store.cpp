// Roles are the cluster's, not a database's: each store names its own after
// its database and drops them once the database is gone, as the store
// suite's PostgreSQL databases do.
#include "demo_store.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "test_backend.h"
#if defined(STORE_TEST_POSTGRESQL)
#include "pg_connection.h"
#include "pg_store.h"
#include "shared_cluster.h"
#include "throwaway_database.h"
#endif

namespace desk_test {

namespace fs = std::filesystem;

#if defined(STORE_TEST_POSTGRESQL)
// The database comes first because the role names are built from its name as the members are
// initialised in order: a database x gets x_owner and x_desk.
struct DemoStore::Server {
  pgtest::ThrowawayDatabase database;
  std::string owner_role = database.name() + "_owner";
  std::string desk_role = database.name() + "_desk";
};
#else
// Defined though empty: the destructor below destroys a unique_ptr to it, which needs a complete
// type.
struct DemoStore::Server {};
#endif

DemoStore::DemoStore(fs::path directory) : directory_(std::move(directory)) {}

DemoStore::~DemoStore() {
#if defined(STORE_TEST_POSTGRESQL)
  if (!server_) return;
  // The names are copied out before reset() destroys the server and its database with it;
  // PostgreSQL refuses to drop a role that still owns something.
  const std::string roles = server_->desk_role + ", " + server_->owner_role;
  server_.reset();
  // An exception leaving a destructor would end the program, so a failure here is recorded against
  // the test instead.
  try {
    pgtest::Connection admin(pgtest::shared_cluster_uri());
    // IF EXISTS covers a make() that failed before the roles were set up.
    admin.exec("DROP ROLE IF EXISTS " + roles);
  } catch (const std::exception& left) {
    ADD_FAILURE() << "roles not dropped: " << left.what();
  }
#endif
}

std::string DemoStore::make(const std::string& labstore_command, int samples,
                            const test_support::Environment& environment) {
  const auto labstore = [&](std::vector<std::string> arguments) {
    test_support::Program command;
    command.arguments = {labstore_command};
    command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
    command.environment = environment;
    const test_support::ProgramOutcome run = test_support::run_program(command);
    return run.status == 0 ? std::string()
                           : arguments[0] + ": " + run.how_it_ended() + ": " + run.err;
  };
  const std::string count = std::to_string(samples);
  if (!store_test::on_postgresql()) {
    // A file has no roles, so the desk and the owner open the same path.
    desk_ = owner_ = (directory_ / "lab.db").string();
    return labstore({"demo", desk_, "--samples", count});
  }
#if defined(STORE_TEST_POSTGRESQL)
  try {
    // If this throws, server_ stays null and the destructor has nothing to drop; after a later
    // failure it is set, and the destructor clears up.
    server_ = std::make_unique<Server>();
  } catch (const std::exception& error) {
    return std::string("no PostgreSQL database: ") + error.what();
  }
  const std::string& uri = server_->database.uri();
  if (std::string failed = labstore({"demo", uri, "--samples", count}); !failed.empty()) {
    return failed;
  }
  if (std::string failed = labstore({"roles", uri, server_->owner_role, server_->desk_role});
      !failed.empty()) {
    return failed;
  }
  // Reached only when both commands succeeded; until then the two URIs stay empty.
  desk_ = store_test::uri_as(uri, server_->desk_role);
  owner_ = store_test::uri_as(uri, server_->owner_role);
  return "";
#else
  return "asked for PostgreSQL in a build without it";
#endif
}

}  // namespace desk_test
