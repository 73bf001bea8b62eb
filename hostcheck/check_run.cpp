// Lines of the report, and the count.
#include "hostcheck/check_run.h"

#include <algorithm>
#include <cstdio>

namespace hostcheck {
namespace {

// What a host wrote may hold any byte: controls and bytes past ASCII are
// shown as \xNN, so the report stays one line of plain text.
std::string shown(std::string_view bytes) {
  std::string text;
  for (const char ch : bytes) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      text += ch;
    } else {
      char escaped[5];
      // Two hex digits for a byte: exactly the room there is.
      (void)std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      text += escaped;
    }
  }
  return text;
}

}  // namespace

std::string check_line(const Promise& promise, bool kept, std::string_view did) {
  std::string line = kept ? "pass  " : "FAIL  ";
  line += promise.operation;
  line += ' ';
  line += promise.situation;
  line += ": expected ";
  line += promise.expected;
  line += "; did: ";
  line += shown(did);
  if (!kept) {
    line += "; so: ";
    line += promise.if_not;
  }
  return line;
}

void CheckRun::report(std::string_view id, bool kept, std::string_view did) {
  const Promise& row = promise(id);
  reported_.emplace_back(id);
  if (kept) {
    ++passed_;
  } else {
    ++failed_;
    failed_ids_.emplace_back(id);
  }
  // The stream's write errors are the caller's to find (hostcheck.h).
  (void)std::fprintf(out_, "%s\n", check_line(row, kept, did).c_str());
}

void CheckRun::fail_unreported(std::string_view library, std::string_view why) {
  for (const Promise& row : promises()) {
    if (row.library != library) continue;
    if (std::find(reported_.begin(), reported_.end(), row.id) != reported_.end()) continue;
    report(row.id, false, why);
  }
}

void CheckRun::summary() {
  // As report()'s lines.
  (void)std::fprintf(out_, "%d passed, %d failed\n", passed_, failed_);
}

}  // namespace hostcheck
