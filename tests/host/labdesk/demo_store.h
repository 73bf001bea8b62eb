// A demo store made by `labstore demo` for the labdesk runs of one test:
// on SQLite a file in the test's folder; on PostgreSQL (test_backend.h) a
// throwaway database of the run's cluster, filled by labstore as the
// cluster's superuser, with an owner and a desk role of its own that
// `labstore roles` sets up, and opened by the runs as the desk.
#ifndef TESTS_HOST_LABDESK_DEMO_STORE_H
#define TESTS_HOST_LABDESK_DEMO_STORE_H

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "program_run.h"

namespace desk_test {

class DemoStore {
 public:
  // Nothing made yet: make() does it.
  explicit DemoStore(std::filesystem::path directory);
  ~DemoStore();
  DemoStore(const DemoStore&) = delete;
  DemoStore& operator=(const DemoStore&) = delete;

  // Runs labstore (`labstore_command`) with `environment`: "" when the
  // store is there, else what went wrong.
  std::string make(const std::string& labstore_command, int samples,
                   const test_support::Environment& environment);

  // What a terminal's --db says: the file, or the desk role's URI.
  const std::string& desk() const { return desk_; }
  // What the test's own connection opens: the file, or the owner's URI.
  const std::string& owner() const { return owner_; }

 private:
  struct Server;
  std::filesystem::path directory_;
  std::unique_ptr<Server> server_;
  std::string desk_;
  std::string owner_;
};

}  // namespace desk_test

#endif
