// Appending trace lines: one O_APPEND write per line, so lines from several
// processes never interleave within a line. The log is private (0600): it
// names the confidential procedures that records held.
#include "host/store/trace_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/store/store_error.h"
#include "host/text/visible_text.h"

namespace host::store {
namespace {

constexpr mode_t kLogMode = 0600;
// O_NONBLOCK: opening a FIFO without a reader fails at once instead of
// waiting for one; O_NOCTTY: a terminal named here never becomes ours;
// O_NOFOLLOW: a link put in the log's place never sends the lines elsewhere.
constexpr int kOpenFlags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW;

std::string failure(const std::string& path, const std::string& reason) {
  return path + ": cannot write the trace log: " + reason;
}

std::string open_failure(const std::string& path) {
  const int error = errno;
  struct stat link {};
  if (error == ELOOP && lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    return failure(path, "a symbolic link, not followed");
  }
  return failure(path, std::strerror(error));
}

// Closes the descriptor on every way out.
class OpenFile {
 public:
  explicit OpenFile(int descriptor) : descriptor_(descriptor) {}
  ~OpenFile() {
    if (descriptor_ >= 0) close(descriptor_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int get() const { return descriptor_; }

 private:
  int descriptor_;
};

// The log, made when missing. A log this call made is set to exactly 0600,
// whatever the umask took away; one that was there keeps its mode.
int open_log(const std::string& path) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int made = open(path.c_str(), kOpenFlags | O_CREAT | O_EXCL, kLogMode);
    if (made >= 0) {
      fchmod(made, kLogMode);
      return made;
    }
    if (errno != EEXIST) return -1;
    const int found = open(path.c_str(), kOpenFlags);
    // Removed between the two opens: make it again.
    if (found >= 0 || errno != ENOENT) return found;
  }
  return -1;
}

}  // namespace

void append_log_line(const std::string& path, std::string_view line) {
  const OpenFile file(open_log(path));
  if (file.get() < 0) throw StoreError(open_failure(path));
  struct stat status {};
  if (fstat(file.get(), &status) != 0) throw StoreError(failure(path, std::strerror(errno)));
  if (!S_ISREG(status.st_mode)) throw StoreError(failure(path, "not a regular file"));
  const ssize_t written = write(file.get(), line.data(), line.size());
  if (written != static_cast<ssize_t>(line.size())) {
    throw StoreError(failure(path, std::strerror(written < 0 ? errno : ENOSPC)));
  }
}

void append_trace_line(const std::string& path, std::string_view tag, std::string_view text) {
  // Escaped, a tab or newline inside either never splits the line.
  const std::string shown_tag = host::text::visible_text(tag);
  const std::string shown_text = host::text::visible_text(text);
  std::string line;
  line.reserve(shown_tag.size() + shown_text.size() + 2);
  line.append(shown_tag).append(1, '\t').append(shown_text).append(1, '\n');
  append_log_line(path, line);
}

}  // namespace host::store
