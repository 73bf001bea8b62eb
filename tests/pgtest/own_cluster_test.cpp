// Clusters of a test's own: stopped under an open connection, and gone
// without a trace; and the script leaves folders it did not make alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "cluster_script.h"
#include "own_cluster.h"
#include "pg_connection.h"
#include "shared_cluster.h"

namespace {

namespace fs = std::filesystem;
using pgtest::Connection;
using pgtest::OwnCluster;
using pgtest::Rows;

// The inherited SetUp skips or fails a test before its body runs, so the bodies may assume the
// server binaries are there.
class OwnClusterTest : public pgtest::PostgresqlTest {};

bool contains(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

// Live processes working in `folder` (every server process works in its
// data folder), whatever their parent.
std::set<pid_t> processes_in(const fs::path& folder) {
  // Matches by substring, not equality, because the data folder lies below `folder`. A working
  // directory that was already deleted still matches, since Linux then only appends a suffix to
  // the link's text. Zombies are left out by process_alive.
  std::set<pid_t> found;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code gone;
    // A process may end between the listing and this read, or its link may be unreadable; the
    // error code turns both into a skipped entry instead of an exception.
    const fs::path cwd = fs::read_symlink(entry.path() / "cwd", gone);
    const pid_t pid = std::stoi(name);
    if (!gone && contains(cwd.string(), folder.string()) && pgtest::process_alive(pid)) {
      found.insert(pid);
    }
  }
  return found;
}

TEST_F(OwnClusterTest, StoppedUnderAnOpenConnectionBreaksItAndRefusesNewOnes) {
  OwnCluster cluster;
  Connection open(cluster.uri());
  open.exec("CREATE TABLE t (x integer); INSERT INTO t VALUES (1)");
  ASSERT_EQ(open.rows("SELECT x FROM t"), (Rows{{"1"}}));

  cluster.stop();
  EXPECT_FALSE(cluster.running());
  try {
    // What the client sees depends on whether the server's parting message reached it before the
    // connection closed, so either wording passes.
    open.rows("SELECT x FROM t");
    ADD_FAILURE() << "a query on a stopped server succeeded";
  } catch (const std::runtime_error& broken) {
    const std::string message = broken.what();
    EXPECT_TRUE(contains(message, "terminating connection") ||
                contains(message, "server closed the connection unexpectedly"))
        << message;
  }
  const std::string refused = pgtest::connection_error(cluster.uri());
  // The refusal must name the socket file under the cluster's own folder and say it is missing,
  // which shows that the attempt went to this cluster and not to another server on the machine.
  EXPECT_TRUE(contains(refused, cluster.directory().string() + "/.s.PGSQL.")) << refused;
  EXPECT_TRUE(contains(refused, "No such file or directory")) << refused;
}

TEST_F(OwnClusterTest, LeavesNoProcessAndNoFolderBehind) {
  // Declared outside the block because they are needed after the cluster is destroyed. Inside it,
  // `open` is declared after `cluster` and so closes first; then the destructor, not an explicit
  // stop(), does the cleaning up.
  fs::path folder;
  pid_t postmaster = -1;
  {
    OwnCluster cluster;
    folder = cluster.directory();
    postmaster = cluster.postmaster_pid();
    ASSERT_TRUE(pgtest::process_alive(postmaster));
    Connection open(cluster.uri());
    // The postmaster, its helpers and this connection's backend.
    ASSERT_GE(processes_in(folder).size(), 3u);
  }
  EXPECT_FALSE(pgtest::process_alive(postmaster));
  EXPECT_EQ(processes_in(folder), std::set<pid_t>{});
  EXPECT_FALSE(fs::exists(folder));
}

TEST_F(OwnClusterTest, TheScriptLeavesFoldersItDidNotMakeAlone) {
  std::string made = "/tmp/pgtest-user-XXXXXX";
  ASSERT_NE(mkdtemp(made.data()), nullptr);
  const fs::path folder = made;
  std::ofstream(folder / "kept") << "a user's file";
  struct Case {
    std::vector<std::string> args;
    std::string reason;
  };
  const Case cases[] = {
      {{"stop", folder.string()}, "was not made by pg-throwaway"},
      {{"start", folder.string()}, "is not an empty folder"},
      {{"start", "relative/folder"}, "give an absolute folder"},
      {{"start", folder.string() + "/with space"}, "only letters, digits"},
  };
  for (const Case& c : cases) {
    const test_support::ProgramOutcome run = pgtest::run_cluster_script(c.args);
    EXPECT_EQ(run.status, 1) << c.args[0] << " " << c.args[1] << ": " << pgtest::said(run);
    EXPECT_TRUE(contains(run.err, c.reason)) << pgtest::said(run);
    EXPECT_TRUE(fs::exists(folder / "kept")) << c.args[0] << " " << c.args[1];
  }
  fs::remove_all(folder);
}

}  // namespace
