// The backend's choice, read once, and the skip of a PostgreSQL run where
// this machine has no server.
#include "test_backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#if defined(STORE_TEST_POSTGRESQL)
#include "shared_cluster.h"
#endif

namespace store_test {
namespace {

bool postgresql_asked() {
  const char* backend = std::getenv("LABLOOKUP_TEST_BACKEND");
  return backend != nullptr && std::string_view(backend) == "postgresql";
}

// Before any test of a PostgreSQL run: skipped without a server, as the
// PostgreSQL tests are, failed where one is required or the build has none.
class BackendCheck : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!postgresql_asked()) return;
#if defined(STORE_TEST_POSTGRESQL)
    const pgtest::ServerCheck& check = pgtest::check_server();
    if (check.state == pgtest::ServerState::kMissing) GTEST_SKIP() << check.message;
    if (check.state == pgtest::ServerState::kBroken) FAIL() << check.message;
#else
    FAIL() << "LABLOOKUP_TEST_BACKEND=postgresql, but this build has no PostgreSQL support";
#endif
  }
};

[[maybe_unused]] const auto* const kBackendCheck =
    ::testing::AddGlobalTestEnvironment(new BackendCheck);

}  // namespace

bool on_postgresql() {
  static const bool asked = postgresql_asked();
  return asked;
}

}  // namespace store_test
