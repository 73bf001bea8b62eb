// Finding the user's data directory and making the demo database in it.
// The folders it makes are the user's alone (0700), as the XDG rule asks.
#include "host/labdesk/demo_database.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "labhost/demo_store.h"

namespace labdesk {
namespace {

std::filesystem::path home_directory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return {};
}

// Makes each missing folder on the way to `folder` with mode 0700 exactly,
// whatever the umask; folders that are there keep their modes. "" when
// `folder` is there at the end, else why not.
std::string make_private_folders(const std::filesystem::path& folder) {
  constexpr mode_t kFolderMode = 0700;
  std::filesystem::path made;
  for (const std::filesystem::path& part : folder) {
    made /= part;
    if (mkdir(made.c_str(), kFolderMode) == 0) {
      // The umask can only have taken from 0700; give the owner it all.
      const int descriptor = open(made.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (descriptor >= 0) {
        fchmod(descriptor, kFolderMode);
        close(descriptor);
      }
    } else if (errno != EEXIST) {
      return "cannot make the folder " + made.string() + ": " + std::strerror(errno);
    }
  }
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    return "cannot make the folder " + folder.string() + ": " + std::strerror(ENOTDIR);
  }
  return "";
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

DemoDatabase ensure_demo_database(host::progress::WorkProgress& progress,
                                  std::optional<std::int64_t> samples) {
  DemoDatabase demo;
  demo.path = demo_database_path();
  if (demo.path.empty()) {
    demo.error = "no place for the demo database: neither XDG_DATA_HOME nor a home directory";
    return demo;
  }
  // A store there already is prepared (upgraded) without touching its folder.
  std::error_code error;
  const bool there = std::filesystem::exists(std::filesystem::symlink_status(demo.path, error));
  if (!there) {
    const std::filesystem::path folder = std::filesystem::path(demo.path).parent_path();
    if (std::string failure = make_private_folders(folder); !failure.empty()) {
      demo.error = std::move(failure);
      return demo;
    }
  }
  const host::store::DemoStoreOutcome outcome =
      host::store::prepare_demo_store(demo.path, progress, samples);
  demo.created = outcome.created;
  demo.upgraded = outcome.upgraded;
  demo.version = outcome.version;
  demo.error = outcome.error;
  return demo;
}

std::string demo_notice(const DemoDatabase& demo) {
  if (demo.created) return " Demo database made: " + demo.path + " ";
  if (demo.upgraded) {
    return " Demo database upgraded to version " + std::to_string(demo.version) + ": " + demo.path +
           " ";
  }
  return "";
}

}  // namespace labdesk
