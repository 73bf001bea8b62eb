// Appending trace lines: one O_APPEND write per line, so lines from several
// processes never interleave within a line.
#include "host/store/trace_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/store/store_error.h"

namespace host::store {
namespace {

std::string failure(const std::string& path, int error) {
  return path + ": cannot write the trace log: " + std::strerror(error);
}

}  // namespace

void append_trace_line(const std::string& path, std::string_view tag, std::string_view text) {
  std::string line;
  line.reserve(tag.size() + text.size() + 2);
  line.append(tag).append(1, '\t').append(text).append(1, '\n');
  const int file = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (file < 0) throw StoreError(failure(path, errno));
  const ssize_t written = write(file, line.data(), line.size());
  const int write_error = errno;
  close(file);
  if (written != static_cast<ssize_t>(line.size())) {
    throw StoreError(failure(path, written < 0 ? write_error : ENOSPC));
  }
}

}  // namespace host::store
