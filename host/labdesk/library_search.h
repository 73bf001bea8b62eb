// Where labdesk looks for the lookup library when --library does not say:
// the build's own library while labdesk runs in the build tree, then the
// installed one beside its bin/, then the dynamic loader's search (a system
// install). Every place is an absolute path or a bare SONAME for the loader;
// never a path relative to the working folder, which anyone may fill.
#ifndef HOST_LABDESK_LIBRARY_SEARCH_H
#define HOST_LABDESK_LIBRARY_SEARCH_H

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/labdesk/library_loader.h"

namespace labdesk {

// What the build knows of where things lie.
struct LibraryLayout {
  std::filesystem::path build_folder;   // where labdesk is built
  std::filesystem::path built_library;  // the library in the build tree
  // The installed library seen from the installed program's folder
  // (../lib/liblablookup.so.0), or an absolute path.
  std::filesystem::path from_installed_program;
  std::string soname;  // liblablookup.so.0, for the loader's search
};

// This build's layout.
LibraryLayout built_layout();

// The places to try, in order, for a program in `program_folder` ("" when
// it cannot be told). `given` (--library) is the only place when not "".
std::vector<std::string> library_places(const std::string& given,
                                        const std::filesystem::path& program_folder,
                                        const LibraryLayout& layout);

// The folder of the running program, from /proc/self/exe; "" when unreadable.
std::filesystem::path running_program_folder();

// The first place that loads; null with a message naming every place tried
// and why each failed.
std::unique_ptr<LookupLibrary> find_lookup_library(const std::string& given, std::string& error);

}  // namespace labdesk

#endif
