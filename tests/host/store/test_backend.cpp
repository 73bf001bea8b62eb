// The backend's choice, read once and checked against the backends the build
// registers for its tests, and the skip of a PostgreSQL run where this
// machine has no server.
#include "test_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <vector>

#if defined(STORE_TEST_POSTGRESQL)
#include "shared_cluster.h"
#endif

namespace store_test {
namespace {

// The names CMake registered, comma-separated (STORE_TEST_BACKENDS).
std::vector<std::string> registered_backends() {
  std::vector<std::string> names;
  std::istringstream list(STORE_TEST_BACKENDS);
  for (std::string name; std::getline(list, name, ',');) names.push_back(name);
  return names;
}

std::string asked_backend() {
  const char* backend = std::getenv("LABLOOKUP_TEST_BACKEND");
  return backend != nullptr && *backend != '\0' ? backend : "sqlite";
}

// Before any test of a run: a backend the build does not register fails it;
// a PostgreSQL run is skipped without a server, as the PostgreSQL tests are,
// and failed where one is required.
class BackendCheck : public ::testing::Environment {
 public:
  void SetUp() override {
    const std::vector<std::string> registered = registered_backends();
    if (std::find(registered.begin(), registered.end(), test_backend()) == registered.end()) {
      FAIL() << "LABLOOKUP_TEST_BACKEND=" << test_backend()
             << ": no such backend is registered for this build's tests (" STORE_TEST_BACKENDS ")";
    }
#if defined(STORE_TEST_POSTGRESQL)
    if (!on_postgresql()) return;
    const pgtest::ServerCheck& check = pgtest::check_server();
    if (check.state == pgtest::ServerState::kMissing) GTEST_SKIP() << check.message;
    if (check.state == pgtest::ServerState::kBroken) FAIL() << check.message;
#endif
  }
};

[[maybe_unused]] const auto* const kBackendCheck =
    ::testing::AddGlobalTestEnvironment(new BackendCheck);

}  // namespace

const std::string& test_backend() {
  static const std::string asked = asked_backend();
  return asked;
}

bool on_postgresql() {
  return test_backend() == "postgresql";
}

}  // namespace store_test
