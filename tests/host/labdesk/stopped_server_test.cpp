// `labdesk lookup` on a store whose server is not there, or takes the
// connection and never answers: the run ends with exit status 2 and one
// line naming the store and why, as for any database it cannot use, and
// the connect that waits gives up by itself (the store's connect timeout).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "labdesk_run.h"
#include "own_cluster.h"
#include "shared_cluster.h"

namespace {

namespace fs = std::filesystem;

// A server's socket that takes connections into its queue and never
// answers them, as a server that hangs before its first reply.
class SilentSocket {
 public:
  explicit SilentSocket(const fs::path& path) : socket_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    listening_ = socket_ >= 0 &&
                 bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                 listen(socket_, 8) == 0;
  }
  ~SilentSocket() {
    if (socket_ >= 0) close(socket_);
  }
  SilentSocket(const SilentSocket&) = delete;
  SilentSocket& operator=(const SilentSocket&) = delete;

  bool listening() const { return listening_; }

 private:
  int socket_;
  bool listening_ = false;
};

class StoreServerGone : public pgtest::PostgresqlTest {
 protected:
  void SetUp() override {
    pgtest::PostgresqlTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::string folder = (fs::temp_directory_path() / "labdesk-gone-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    directory_ = folder;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
  }

  test_support::ProgramOutcome lookup(const std::string& uri) const {
    return labdesk_test::run_labdesk(
        directory_ / "data", {"lookup", "sample", "--db", uri, "--tech", "", "--keys", "Enter"});
  }

  fs::path directory_;
  std::unique_ptr<SilentSocket> silent_;
};

TEST_F(StoreServerGone, ALookupIsExitTwoWithOneLineNamingTheStoreAndWhy) {
  struct Case {
    const char* name;
    const char* reason;  // libpq's, after "cannot connect: "
    // Makes the server as the case has it; its URI.
    std::function<std::string(const fs::path&)> server;
  };
  const Case cases[] = {
      {"stopped", "No such file or directory",
       [](const fs::path&) {
         pgtest::OwnCluster cluster;
         const std::string uri = cluster.uri();
         cluster.stop();
         return uri;
       }},
      {"never answering", "timeout expired",
       [this](const fs::path& folder) {
         fs::create_directory(folder);
         silent_ = std::make_unique<SilentSocket>(folder / ".s.PGSQL.5432");
         EXPECT_TRUE(silent_->listening());
         return "postgresql:///lab?host=" + folder.string() + "&port=5432&user=desk";
       }},
  };
  for (const Case& c : cases) {
    const std::string uri = c.server(directory_ / "socket");
    const test_support::ProgramOutcome run = lookup(uri);
    EXPECT_EQ(run.status, 2) << c.name << ": " << run.err;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_NE(run.err.find(uri + ": cannot connect: "), std::string::npos)
        << c.name << ": " << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.name << ": " << run.err;
    // One line, as written: libpq's own lines are not escaped newlines in it.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << c.name << ": " << run.err;
    EXPECT_EQ(run.err.find("\\x0a"), std::string::npos) << c.name << ": " << run.err;
  }
}

}  // namespace
