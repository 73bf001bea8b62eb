// The shared cluster's URI, and whether a server can be had at all.
#include "shared_cluster.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "cluster_script.h"
#include "own_cluster.h"

namespace pgtest {

namespace {

// Two separate flags, so that asking whether a server can be had does not start a cluster.
struct SharedClusterState {
  std::once_flag checked;
  ServerCheck check;
  std::once_flag found;
  std::string uri;
  std::unique_ptr<OwnCluster> own;  // only when LABLOOKUP_TEST_PG is unset
};

SharedClusterState& state() {
  // Built on first use and destroyed at normal process exit, which also destroys `own` and so
  // stops the cluster this process started.
  static SharedClusterState shared;
  return shared;
}

}  // namespace

const ServerCheck& check_server() {
  SharedClusterState& shared = state();
  std::call_once(shared.checked, [&shared] {
    const test_support::ProgramOutcome run = run_cluster_script({"available"});
    if (run.status == kScriptDone) {
      shared.check = {ServerState::kPresent, ""};
    } else {
      shared.check = {run.status == kScriptNoServer ? ServerState::kMissing : ServerState::kBroken,
                      said(run)};
    }
  });
  return shared.check;
}

const std::string& shared_cluster_uri() {
  SharedClusterState& shared = state();
  // If starting the cluster throws, call_once leaves the flag unset and the next caller tries
  // again.
  std::call_once(shared.found, [&shared] {
    // A variable set to the empty string is treated as unset.
    if (const char* given = std::getenv("LABLOOKUP_TEST_PG"); given != nullptr && *given != 0) {
      shared.uri = given;
      return;
    }
    shared.own = std::make_unique<OwnCluster>();
    shared.uri = shared.own->uri();
    std::cerr << "LABLOOKUP_TEST_PG is not set: this process runs its own cluster in "
              << shared.own->directory().string() << "\n";
  });
  return shared.uri;
}

std::string uri_with_database(const std::string& uri, const std::string& name) {
  size_t authority = std::string::npos;
  for (const char* scheme : {"postgresql://", "postgres://"}) {
    if (uri.rfind(scheme, 0) == 0) authority = std::char_traits<char>::length(scheme);
  }
  if (authority == std::string::npos) {
    throw std::invalid_argument("not a postgresql:// URI: " + uri);
  }
  const size_t query = uri.find('?', authority);
  const size_t path = uri.find('/', authority);
  const size_t authority_end = path < query ? path : query;
  const std::string tail = query == std::string::npos ? "" : uri.substr(query);
  return uri.substr(0, authority_end == std::string::npos ? uri.size() : authority_end) + "/" +
         name + tail;
}

void PostgresqlTest::SetUp() {
  const ServerCheck& check = check_server();
  // Skipping or failing fatally in SetUp keeps the test body from running.
  if (check.state == ServerState::kMissing) GTEST_SKIP() << check.message;
  if (check.state == ServerState::kBroken) FAIL() << check.message;
}

}  // namespace pgtest
