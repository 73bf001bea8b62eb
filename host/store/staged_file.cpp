// Temporaries beside their final name: making and locking them, clearing
// away those of ended builds, and naming them without replacing a file. A
// builder holds its temporary's lock (flock) for as long as it runs; the
// kernel drops it however the builder ends, kill -9 included, which is how a
// later run tells an abandoned temporary from one still being built.
#include "host/store/staged_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <vector>

#include "host/store/interrupt_removal.h"
#include "host/store/store_error.h"

namespace host::store {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kRandomLength = 6;
constexpr std::string_view kRandomLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// The files SQLite keeps beside a database: a temporary may have any of them.
constexpr const char* kSideSuffixes[] = {"-journal", "-wal", "-shm"};
// Private to its owner: a laboratory shares a database through its server,
// not through file modes (an administrator may chmod a file for more).
// SQLite gives the file's -wal and -shm the same mode.
constexpr mode_t kFileMode = 0600;
constexpr int kAttempts = 100;

// The target's folder, and the start of its temporaries' names there.
struct TemporaryNames {
  fs::path folder;
  std::string prefix;  // ".NAME.tmp-"
};

TemporaryNames names_of(const std::string& target) {
  const fs::path path(target);
  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  return {folder, "." + path.filename().string() + ".tmp-"};
}

std::string with_reason(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// Whether `path` still names the file open at `descriptor`.
bool names_open_file(const std::string& path, int descriptor) {
  struct stat open_file;
  struct stat named;
  return fstat(descriptor, &open_file) == 0 && lstat(path.c_str(), &named) == 0 &&
         open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

bool exists(const std::string& path) {
  struct stat found;
  return lstat(path.c_str(), &found) == 0;
}

bool is_side_suffix(std::string_view suffix) {
  for (const char* side : kSideSuffixes) {
    if (suffix == side) return true;
  }
  return false;
}

void remove_side_files(const std::string& temporary) {
  for (const char* suffix : kSideSuffixes) unlink((temporary + suffix).c_str());
}

std::string random_letters(std::mt19937_64& random) {
  std::uniform_int_distribution<std::size_t> pick(0, kRandomLetters.size() - 1);
  std::string letters;
  for (std::size_t i = 0; i < kRandomLength; ++i) letters += kRandomLetters[pick(random)];
  return letters;
}

// Names `from` `to` unless `to` is taken. RENAME_NOREPLACE does it in one
// step; where the file system lacks it, a hard link does the same.
void name_without_replacing(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
  if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) {
    if (link(from.c_str(), to.c_str()) == 0) {
      unlink(from.c_str());
      return;
    }
  }
  if (errno == EEXIST) throw StoreError("already exists (made while this one was built)");
  throw StoreError(with_reason("cannot give the new file its name"));
}

}  // namespace

void remove_abandoned_temporaries(const std::string& target) {
  const TemporaryNames names = names_of(target);
  std::set<std::string> temporaries;
  std::set<std::string> with_side_files;
  std::error_code error;
  for (fs::directory_iterator entry(names.folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.rfind(names.prefix, 0) != 0) continue;
    const std::size_t length = names.prefix.size() + kRandomLength;
    if (name.size() < length) continue;
    const std::string temporary = (names.folder / name.substr(0, length)).string();
    const std::string suffix = name.substr(length);
    if (suffix.empty()) {
      temporaries.insert(temporary);
    } else if (is_side_suffix(suffix)) {
      with_side_files.insert(temporary);
    }
  }
  for (const std::string& temporary : temporaries) {
    const int descriptor = open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) continue;
    struct stat file;
    // Its lock free: no builder holds it any more.
    if (fstat(descriptor, &file) == 0 && S_ISREG(file.st_mode) &&
        flock(descriptor, LOCK_EX | LOCK_NB) == 0 && names_open_file(temporary, descriptor)) {
      remove_side_files(temporary);
      unlink(temporary.c_str());
    }
    close(descriptor);
  }
  // Side files whose temporary is gone belong to no build.
  for (const std::string& temporary : with_side_files) {
    if (!exists(temporary)) remove_side_files(temporary);
  }
}

StagedFile::StagedFile(const std::string& target) : target_(target) {
  remove_abandoned_temporaries(target);
  const TemporaryNames names = names_of(target);
  std::random_device seed;
  std::mt19937_64 random((static_cast<uint64_t>(seed()) << 32) ^ seed() ^
                         static_cast<uint64_t>(getpid()));
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string candidate = (names.folder / (names.prefix + random_letters(random))).string();
    const int descriptor =
        open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
    if (descriptor < 0) {
      if (errno == EEXIST) continue;
      throw StoreError(with_reason("cannot make a temporary file in " + names.folder.string()));
    }
    // Exactly 0600: a umask may have taken the owner's write away, never
    // given anyone else more.
    fchmod(descriptor, kFileMode);
    // Where the file system has no such locks, later runs never take the
    // temporary for abandoned: it is left, never removed from under us.
    flock(descriptor, LOCK_EX);
    // Another run may have taken it for abandoned between its making and
    // its locking, and removed it: then make another.
    if (names_open_file(candidate, descriptor)) {
      temporary_ = candidate;
      descriptor_ = descriptor;
      std::vector<std::string> files{temporary_};
      for (const char* suffix : kSideSuffixes) files.push_back(temporary_ + suffix);
      try {
        removed_on_interrupt_ = std::make_unique<FilesRemovedOnInterrupt>(std::move(files));
      } catch (...) {
        unlink(temporary_.c_str());
        close(descriptor_);
        throw;
      }
      return;
    }
    close(descriptor);
  }
  throw StoreError("cannot make a temporary file in " + names.folder.string());
}

StagedFile::~StagedFile() {
  removed_on_interrupt_.reset();
  if (!published_) {
    remove_side_files(temporary_);
    unlink(temporary_.c_str());
  }
  close(descriptor_);  // and with it the lock
}

void StagedFile::publish() {
  // A side file left would hold some of the database under a name that
  // does not follow the file.
  for (const char* suffix : kSideSuffixes) {
    if (exists(temporary_ + suffix)) throw StoreError(temporary_ + suffix + ": still there");
  }
  if (fsync(descriptor_) != 0) throw StoreError(with_reason("cannot write " + temporary_));
  name_without_replacing(temporary_, target_);
  published_ = true;
  removed_on_interrupt_.reset();
  // The new name on disk too. Not every file system syncs a folder, and the
  // file is complete under its name either way, so a failure here is not one
  // of the build.
  const int folder = open(names_of(target_).folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
}

}  // namespace host::store
