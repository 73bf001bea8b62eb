// Loading the lookup library at run time, as a real host does: dlopen of the
// shared library and dlsym of every export of the library's export list.
#ifndef HOST_LABDESK_LIBRARY_LOADER_H
#define HOST_LABDESK_LIBRARY_LOADER_H

#include <memory>
#include <string>
#include <utility>

#include "lablookup.h"
#include "lookups/export_list.h"

namespace labdesk {

// The library's exports, typed as the public header declares them: one
// member per name of the export list, named as the export.
struct LookupFunctions {
// NOLINTNEXTLINE(bugprone-macro-parentheses): a name to declare and qualify, not an expression
#define LABDESK_EXPORT_MEMBER(name) decltype(&::name) name = nullptr;
  LABLOOKUP_EXPORT_LIST(LABDESK_EXPORT_MEMBER)
#undef LABDESK_EXPORT_MEMBER
};

class LookupLibrary {
 public:
  // Loads `path` and finds every export. Null, with a message naming the
  // file and what is wrong (every missing export by name), when it cannot.
  static std::unique_ptr<LookupLibrary> load(const std::string& path, std::string& error);
  ~LookupLibrary();
  LookupLibrary(const LookupLibrary&) = delete;
  LookupLibrary& operator=(const LookupLibrary&) = delete;

  const LookupFunctions& functions() const { return functions_; }
  const std::string& path() const { return path_; }
  // The file loaded, resolved (liblablookup.so.0.2.0 for liblablookup.so.0).
  std::string file() const;

 private:
  LookupLibrary(void* handle, std::string path, const LookupFunctions& functions)
      : handle_(handle), path_(std::move(path)), functions_(functions) {}

  void* handle_;
  std::string path_;
  LookupFunctions functions_;
};

}  // namespace labdesk

#endif
