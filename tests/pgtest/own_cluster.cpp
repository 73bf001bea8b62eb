// Own clusters through the script, each in a folder named by mkdtemp.
#include "own_cluster.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "cluster_script.h"

namespace pgtest {

namespace {

std::filesystem::path new_folder() {
  // The server's socket goes in it: a short path, and one the unprivileged
  // server user may reach when the tests run as root.
  std::string pattern = "/tmp/pgtest-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
  return pattern;
}

}  // namespace

OwnCluster::OwnCluster() : directory_(new_folder()), owner_(getpid()) {
  const test_support::ProgramOutcome run = run_cluster_script({"start", directory_.string()});
  if (run.status != kScriptDone) {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
    throw std::runtime_error("pg-throwaway start " + directory_.string() + " failed (" +
                             run.how_it_ended() + "):\n" + said(run));
  }
  uri_ = last_line(run.out);
  running_ = true;
}

OwnCluster::~OwnCluster() {
  if (!running_ || getpid() != owner_) return;
  try {
    stop();
  } catch (const std::exception& left_behind) {
    ADD_FAILURE() << left_behind.what();
  }
}

void OwnCluster::stop() {
  if (!running_) return;
  running_ = false;
  const test_support::ProgramOutcome run = run_cluster_script({"stop", directory_.string()});
  if (run.status != kScriptDone) {
    throw std::runtime_error("pg-throwaway stop " + directory_.string() + " failed:\n" + said(run));
  }
}

pid_t OwnCluster::postmaster_pid() const {
  std::ifstream pid_file(directory_ / "data" / "postmaster.pid");
  pid_t pid = -1;
  if (!(pid_file >> pid)) return -1;
  return pid;
}

bool process_alive(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  // The state follows the command name's closing parenthesis.
  const size_t paren = line.rfind(')');
  return paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] != 'Z';
}

}  // namespace pgtest
