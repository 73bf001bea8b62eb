// SQLite's own rule for taking its side files away at a close: only while
// holding the database's shared lock bytes exclusively, which every
// connection holds in shared mode from its first read (in WAL mode for as
// long as it is open), so that none uses them and none can start to.
#include "host/store/sqlite/unused_side_files.h"

#include <fcntl.h>
#include <unistd.h>

#include "host/store/sqlite/sqlite_connection.h"

namespace host::store {
namespace {

// Where SQLite's unix VFS places its lock bytes (sqlite3PendingByte's default).
constexpr off_t kPendingByte = 0x40000000;
constexpr off_t kSharedFirst = kPendingByte + 2;
constexpr off_t kSharedSize = 510;

constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};

// Holds the shared lock bytes for writing while it lives, when no other
// process holds any of them.
class ExclusiveUse {
 public:
  explicit ExclusiveUse(const std::string& database)
      : descriptor_(open(database.c_str(), O_RDWR | O_CLOEXEC)) {
    if (descriptor_ < 0) return;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kSharedFirst;
    lock.l_len = kSharedSize;
    held_ = fcntl(descriptor_, F_SETLK, &lock) == 0;
  }
  ~ExclusiveUse() {
    if (descriptor_ >= 0) close(descriptor_);  // the lock goes with it
  }
  ExclusiveUse(const ExclusiveUse&) = delete;
  ExclusiveUse& operator=(const ExclusiveUse&) = delete;

  bool held() const { return held_; }

 private:
  int descriptor_;
  bool held_ = false;
};

}  // namespace

SideFilesMade::SideFilesMade(const std::string& path) : database_(sqlite_file_name(path)) {
  for (const char* suffix : kSideSuffixes) {
    std::error_code error;
    const std::filesystem::path side = database_ + suffix;
    if (!std::filesystem::exists(std::filesystem::symlink_status(side, error))) {
      absent_.push_back(side);
    }
  }
}

void SideFilesMade::remove_if_unused() const {
  const ExclusiveUse use(database_);
  if (!use.held()) return;
  for (const std::filesystem::path& side : absent_) {
    std::error_code error;
    const bool journal = side.string().ends_with("-journal");
    if (journal && std::filesystem::file_size(side, error) != 0) continue;
    std::filesystem::remove(side, error);
  }
}

}  // namespace host::store
