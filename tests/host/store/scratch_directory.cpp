// Scratch directories for the tests of files made, refused and left behind.
#include "scratch_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace store_test {

// mkdtemp replaces the X's in the string itself, so `path_` is set only after the call. A failure
// is recorded with ADD_FAILURE because the fatal assertions return from their function and cannot
// be used in a constructor.
ScratchDirectory::ScratchDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "labstore-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a temporary directory";
  path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  // With an error code given, a failed removal is ignored and does not throw from the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::set<std::string> ScratchDirectory::entries() const {
  std::set<std::string> names;
  // Only the top level is listed, subdirectories by name alone, and the set makes the result
  // independent of directory order.
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The marker tells a file that cannot be opened from an empty one, which gives "".
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace store_test
