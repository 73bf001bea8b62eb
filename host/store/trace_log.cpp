// Appending trace lines: one O_APPEND write per line, so lines from several
// processes never interleave within a line.
#include "host/store/trace_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/store/store_error.h"

namespace host::store {
namespace {

std::string failure(const std::string& path, const std::string& reason) {
  return path + ": cannot write the trace log: " + reason;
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

}  // namespace

void append_log_line(const std::string& path, std::string_view line) {
  // O_NONBLOCK: opening a FIFO without a reader fails at once instead of
  // waiting for one; O_NOCTTY: a terminal named here never becomes ours.
  const OpenFile file(
      open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644));
  if (file.get() < 0) throw StoreError(failure(path, std::strerror(errno)));
  struct stat status {};
  if (fstat(file.get(), &status) != 0) throw StoreError(failure(path, std::strerror(errno)));
  if (!S_ISREG(status.st_mode)) throw StoreError(failure(path, "not a regular file"));
  const ssize_t written = write(file.get(), line.data(), line.size());
  if (written != static_cast<ssize_t>(line.size())) {
    throw StoreError(failure(path, std::strerror(written < 0 ? errno : ENOSPC)));
  }
}

void append_trace_line(const std::string& path, std::string_view tag, std::string_view text) {
  std::string line;
  line.reserve(tag.size() + text.size() + 2);
  line.append(tag).append(1, '\t').append(text).append(1, '\n');
  append_log_line(path, line);
}

}  // namespace host::store
