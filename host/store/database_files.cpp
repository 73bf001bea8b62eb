// The owners and modes of a database's folder, file and side files, read
// with fstat and fstatat on the folder opened once, so that what is judged
// is the folder the names are then looked up in.
#include "host/store/database_files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

namespace host::store {
namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 3> kSideSuffixes = {"-wal", "-shm", "-journal"};

fs::path folder_of(const fs::path& path) {
  fs::path folder = path.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// Where SQLite keeps a database's side files: beside the file it names,
// which for a symbolic link is the file linked to. A file not there yet is
// looked for beside `path`.
struct Placement {
  fs::path folder;
  std::string name;   // of the database in `folder`
  std::string shown;  // the database as messages name it
  // The folder of the link `path` is, whose writers decide what it leads to.
  std::optional<fs::path> link_folder;
};

Placement placement_of(const std::string& path) {
  const fs::path named(path);
  std::error_code error;
  if (fs::is_symlink(fs::symlink_status(named, error))) {
    if (const fs::path target = fs::canonical(named, error); !error) {
      return {folder_of(target), target.filename().string(), target.string(), folder_of(named)};
    }
  }
  return {folder_of(named), named.filename().string(), path, std::nullopt};
}

// Closes the folder when the check is over.
class OpenFolder {
 public:
  explicit OpenFolder(const fs::path& folder)
      : descriptor_(open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}
  ~OpenFolder() {
    if (descriptor_ >= 0) close(descriptor_);
  }
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;

  int descriptor() const { return descriptor_; }

 private:
  int descriptor_;
};

bool ours(uid_t owner) {
  return owner == 0 || owner == geteuid();
}

std::string user_named(uid_t uid) {
  passwd entry{};
  passwd* found = nullptr;
  std::array<char, 1024> buffer{};
  const std::string number = "uid " + std::to_string(uid);
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
    return number;
  }
  return std::string(found->pw_name) + " (" + number + ")";
}

std::string allowed_owners() {
  const uid_t running = geteuid();
  if (running == 0) return "root, who runs this program";
  return user_named(running) + ", who runs this program, or to root";
}

std::string mode_text(mode_t mode) {
  std::array<char, 8> text{};
  (void)std::snprintf(text.data(), text.size(), "%04o", static_cast<unsigned>(mode & 07777));
  return text.data();
}

std::string folder_shown(const fs::path& folder) {
  std::error_code error;
  const fs::path absolute = fs::canonical(folder, error);
  return error ? folder.string() : absolute.string();
}

std::string folder_refusal(const std::string& path, const fs::path& shown,
                           const OpenFolder& folder) {
  struct stat status {};
  if (folder.descriptor() < 0 || fstat(folder.descriptor(), &status) != 0) return "";
  const std::string named = path + ": the folder " + folder_shown(shown);
  if (!ours(status.st_uid)) {
    return named + " belongs to " + user_named(status.st_uid) +
           "; a database's folder must belong to " + allowed_owners();
  }
  if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    const char* who = (status.st_mode & S_IWOTH) != 0 ? "others" : "its group";
    return named + " is writable by " + who + " (mode " + mode_text(status.st_mode) +
           "); a database's folder must be writable by its owner alone, for SQLite makes "
           "the database's -wal, -shm and -journal files there";
  }
  return "";
}

std::string files_refusal(const std::string& path, const Placement& placement,
                          const OpenFolder& folder) {
  struct stat status {};
  if (fstatat(folder.descriptor(), placement.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
      !ours(status.st_uid)) {
    return path + ": the database belongs to " + user_named(status.st_uid) +
           "; it must belong to " + allowed_owners();
  }
  for (const char* suffix : kSideSuffixes) {
    const std::string side = placement.name + suffix;
    if (fstatat(folder.descriptor(), side.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        ours(status.st_uid)) {
      continue;
    }
    return path + ": " + placement.shown + suffix + " belongs to " + user_named(status.st_uid) +
           ", and SQLite would read it as part of the database; a database's -wal, -shm and "
           "-journal must belong to " +
           allowed_owners();
  }
  return "";
}

// The link's folder first, then the one the side files go in.
std::string folders_refusal(const std::string& path, const Placement& placement,
                            const OpenFolder& folder) {
  if (placement.link_folder) {
    const OpenFolder link_folder(*placement.link_folder);
    if (std::string refusal = folder_refusal(path, *placement.link_folder, link_folder);
        !refusal.empty()) {
      return refusal;
    }
  }
  return folder_refusal(path, placement.folder, folder);
}

}  // namespace

std::string database_files_refusal(const std::string& path) {
  const Placement placement = placement_of(path);
  const OpenFolder folder(placement.folder);
  if (folder.descriptor() < 0) return "";
  if (std::string refusal = folders_refusal(path, placement, folder); !refusal.empty()) {
    return refusal;
  }
  return files_refusal(path, placement, folder);
}

std::string database_folder_refusal(const std::string& path) {
  const Placement placement = placement_of(path);
  const OpenFolder folder(placement.folder);
  return folders_refusal(path, placement, folder);
}

}  // namespace host::store
