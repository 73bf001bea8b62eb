// A PostgreSQL cluster of one test's own, in a new temporary folder, that the
// test may stop while it still holds connections to it (the server going
// away mid-list). Stopped and its folder removed at the latest when it goes.
#ifndef TESTS_PGTEST_OWN_CLUSTER_H
#define TESTS_PGTEST_OWN_CLUSTER_H

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace pgtest {

class OwnCluster {
 public:
  // Starts the cluster; throws std::runtime_error with the script's output
  // when it cannot.
  OwnCluster();
  ~OwnCluster();
  OwnCluster(const OwnCluster&) = delete;
  OwnCluster& operator=(const OwnCluster&) = delete;

  // Stops the server at once (open connections break) and removes the
  // folder; throws when either is left behind. Harmless a second time.
  void stop();

  bool running() const { return running_; }
  // The URI of the cluster's postgres database.
  const std::string& uri() const { return uri_; }
  const std::filesystem::path& directory() const { return directory_; }
  // The postmaster's process id while the cluster runs; -1 otherwise.
  pid_t postmaster_pid() const;

 private:
  std::filesystem::path directory_;
  std::string uri_;
  bool running_ = false;
  // A forked child that exits normally must not stop its parent's cluster.
  pid_t owner_ = -1;
};

// Whether the process lives (a zombie counts as gone).
bool process_alive(pid_t pid);

}  // namespace pgtest

#endif
