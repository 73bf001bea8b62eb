// The folder and environment of the multi-process runs.
#include "labdesk_runs.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>

namespace desk_runs {
namespace fs = std::filesystem;

// Chooses a base folder, makes uniquely named directories and builds the environment for child
// runs. /dev/shm is taken only if it is a directory this user can write to; the error code keeps
// that look from throwing.
fs::path scratch_base() {
  std::error_code error;
  if (fs::is_directory("/dev/shm", error) && access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return fs::temp_directory_path();
}

fs::path make_directory(const fs::path& base, const std::string& prefix) {
  std::string pattern = (base / (prefix + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  // mkdtemp has replaced the X's in place, so pattern now holds the real path.
  return pattern;
}

test_support::Environment child_environment(const fs::path& data_home) {
  test_support::Environment environment;
  environment.set = {"XDG_DATA_HOME=" + data_home.string()};
  environment.unset = {"LABDESK_*"};
  return environment;
}

std::string hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", value);
  return text;
}

}  // namespace desk_runs
