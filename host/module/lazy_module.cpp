// Finding and loading modules beside their library, once per process.
#include "host/module/lazy_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <mutex>

namespace host::module {
namespace {

// Loads a module from the folder of the library that holds a given address, asks its entry
// function for a table, and remembers the outcome under the file name. Failures are remembered
// too, so a later call for that file gets the same error without another try.
struct Loaded {
  const void* table = nullptr;
  std::string error;  // why there is no table
};

struct LazyModules {
  std::mutex lock;
  std::map<std::string, Loaded, std::less<>> by_file;
};
LazyModules lazy_modules;

Loaded load(const void* anchor, const char* file, const char* entry) {
  Dl_info info{};
  if (dladdr(anchor, &info) == 0 || info.dli_fname == nullptr) {
    return {nullptr, std::string("cannot tell which folder to load ") + file + " from"};
  }
  const std::filesystem::path path = std::filesystem::absolute(info.dli_fname).parent_path() / file;
  // RTLD_NOW makes an unresolved symbol fail here instead of at a later call; RTLD_LOCAL keeps the
  // module's symbols out of other libraries' lookups.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return {nullptr, "cannot load " + path.string() + ": " + dlerror()};
  using Entry = const void* (*)();
  const auto answer = reinterpret_cast<Entry>(dlsym(handle, entry));
  const void* table = answer != nullptr ? answer() : nullptr;
  if (table == nullptr) {
    dlclose(handle);
    return {nullptr, path.string() + " has no " + entry};
  }
  // The handle stays open on purpose, since the table lies in the module.
  return {table, ""};
}

}  // namespace

const void* load_beside(const void* anchor, const char* file, const char* entry,
                        std::string& error) {
  // Held through the load as well, so two threads asking at once load the file once.
  const std::lock_guard<std::mutex> held(lazy_modules.lock);
  auto found = lazy_modules.by_file.find(file);
  if (found == lazy_modules.by_file.end()) {
    found = lazy_modules.by_file.emplace(file, load(anchor, file, entry)).first;
  }
  error = found->second.error;
  return found->second.table;
}

}  // namespace host::module
