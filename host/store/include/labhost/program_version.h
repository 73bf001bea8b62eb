// The first line `--version` prints for labstore and labdesk: the release
// and the lookup library's SONAME, the release line whose ABI they match.
#ifndef LABHOST_PROGRAM_VERSION_H
#define LABHOST_PROGRAM_VERSION_H

#include <string>
#include <string_view>

namespace host::store {

// LABLOOKUP_RELEASE and LABLOOKUP_SONAME come from the build
// (labhost_program_version in host/store/CMakeLists.txt).
inline std::string version_line(std::string_view program) {
  return std::string(program) + " " LABLOOKUP_RELEASE " (" LABLOOKUP_SONAME ")";
}

}  // namespace host::store

#endif
