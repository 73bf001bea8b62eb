// An empty directory of one test's own, removed with what is in it at the
// end, and what the fault tests read of the files in it.
#ifndef TESTS_HOST_STORE_SCRATCH_DIRECTORY_H
#define TESTS_HOST_STORE_SCRATCH_DIRECTORY_H

#include <filesystem>
#include <set>
#include <string>

namespace store_test {

class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  // The names of everything in it, hidden ones included.
  std::set<std::string> entries() const;

 private:
  std::filesystem::path path_;
};

// The whole content of a file; "<missing>" when there is none.
std::string file_bytes(const std::string& path);

}  // namespace store_test

#endif
