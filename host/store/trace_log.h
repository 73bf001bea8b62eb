// The host's trace log: lines appended to a plain text file that several
// processes may write at once.
#ifndef HOST_STORE_TRACE_LOG_H
#define HOST_STORE_TRACE_LOG_H

#include <string>
#include <string_view>

namespace host::store {

// Appends `line` (ending in a newline) to `path` in one write, creating the
// file with mode 0600 if need be. Only a regular file is written: a FIFO, a
// device, a folder or a symbolic link is refused at once, never waited on or
// followed. Throws StoreError naming the file and the reason when it cannot.
void append_log_line(const std::string& path, std::string_view line);

// Appends "tag\ttext\n", as append_log_line, with the control characters of
// tag and text escaped (visible_text).
void append_trace_line(const std::string& path, std::string_view tag, std::string_view text);

}  // namespace host::store

#endif
