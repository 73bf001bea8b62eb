// dlopen and dlsym of the lookup library.
#include "host/labdesk/library_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace labdesk {
namespace {

// Resolves one export into `slot`; adds its name to `missing` when absent.
template <typename Function>
void resolve(void* handle, const char* name, Function& slot, std::string& missing) {
  void* address = dlsym(handle, name);
  if (address == nullptr) {
    missing += missing.empty() ? name : std::string(", ") + name;
    return;
  }
  // POSIX guarantees that a data pointer from dlsym converts to a function pointer.
  slot = reinterpret_cast<Function>(address);
}

}  // namespace

std::unique_ptr<LookupLibrary> LookupLibrary::load(const std::string& path, std::string& error) {
  // Everything now, so a missing dependency shows here and not mid-lookup;
  // local, so the library's names do not leak into later loads.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    error = "cannot load the lookup library " + path + ": " +
            (reason != nullptr ? reason : "unknown reason");
    return nullptr;
  }
  LookupFunctions functions;
  std::string missing;
#define LABDESK_RESOLVE(name) resolve(handle, #name, functions.name, missing);
  LABLOOKUP_EXPORT_LIST(LABDESK_RESOLVE)
#undef LABDESK_RESOLVE
  if (!missing.empty()) {
    dlclose(handle);
    error = "the lookup library " + path + " does not export " + missing;
    return nullptr;
  }
  return std::unique_ptr<LookupLibrary>(new LookupLibrary(handle, path, functions));
}

LookupLibrary::~LookupLibrary() {
  dlclose(handle_);
}

std::string LookupLibrary::file() const {
  // The loader's own record of where it found the library: for a SONAME
  // that its search resolved, the file it chose.
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(functions_.lookup_sample), &info) == 0 ||
      info.dli_fname == nullptr) {
    return path_;
  }
  std::error_code error;
  const std::filesystem::path found = std::filesystem::canonical(info.dli_fname, error);
  return error ? std::string(info.dli_fname) : found.string();
}

}  // namespace labdesk
