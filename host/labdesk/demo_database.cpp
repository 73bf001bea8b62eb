// Finding the user's data directory and making the demo database in it.
#include "host/labdesk/demo_database.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "host/store/demo_generator.h"
#include "host/store/staged_file.h"

namespace labdesk {
namespace {

std::filesystem::path home_directory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return {};
}

}  // namespace

std::string demo_database_path() {
  std::filesystem::path data;
  // The XDG rule: a relative XDG_DATA_HOME is invalid and ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    data = xdg;
  } else if (const std::filesystem::path home = home_directory(); !home.empty()) {
    data = home / ".local" / "share";
  } else {
    return "";
  }
  return (data / "labdesk" / "demo.db").string();
}

DemoDatabase ensure_demo_database() {
  DemoDatabase demo;
  demo.path = demo_database_path();
  if (demo.path.empty()) {
    demo.error = "no place for the demo database: neither XDG_DATA_HOME nor a home directory";
    return demo;
  }
  std::error_code error;
  const auto there = [&] {
    return std::filesystem::exists(std::filesystem::symlink_status(demo.path, error));
  };
  if (there()) {
    // What a run killed while another made the file may have left.
    host::store::remove_abandoned_temporaries(demo.path);
    return demo;
  }
  const std::filesystem::path folder = std::filesystem::path(demo.path).parent_path();
  std::filesystem::create_directories(folder, error);
  if (error) {
    demo.error = "cannot make the folder " + folder.string() + ": " + error.message();
    return demo;
  }
  const std::string failure =
      host::store::generate_demo_database(demo.path, host::store::DemoOptions{});
  demo.created = failure.empty();
  // Another labdesk starting at the same time may have made it first: a file
  // gets this name only once complete, so theirs is the one to use.
  if (!demo.created && !there()) demo.error = failure;
  return demo;
}

}  // namespace labdesk
