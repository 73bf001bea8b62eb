// Finding and loading modules where their library's code lies, once per
// process.
#include "host/module/lazy_module.h"

#include <dlfcn.h>
#include <link.h>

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

// The folder of the shared library that holds `anchor`; for code in the
// program itself, the module folder of its install layout, seen from where
// the program lies (/proc/self/exe), since dladdr names the program by
// argv[0], which may be a bare name found on PATH or relative to the
// working folder. Empty when neither can be told.
std::filesystem::path module_folder(const void* anchor) {
  Dl_info info{};
  link_map* object = nullptr;
  // dladdr1's out-parameter is a void**, whatever it points to.
  if (dladdr1(anchor, &info, reinterpret_cast<void**>(&object), RTLD_DL_LINKMAP) == 0 ||
      object == nullptr || object->l_name == nullptr) {
    return {};
  }
  // The program's own entry in the loader's list has an empty name.
  if (object->l_name[0] != '\0') return std::filesystem::absolute(object->l_name).parent_path();
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !program.is_absolute()) return {};
  return (program.parent_path() / LABHOST_MODULES_FROM_PROGRAM).lexically_normal();
}

Loaded load(const void* anchor, const char* file, const char* entry) {
  const std::filesystem::path folder = module_folder(anchor);
  if (folder.empty()) {
    return {nullptr, std::string("cannot tell which folder to load ") + file + " from"};
  }
  const std::filesystem::path path = folder / file;
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return {nullptr, "cannot load " + path.string() + ": " + dlerror()};
  using Entry = const void* (*)();
  const auto answer = reinterpret_cast<Entry>(dlsym(handle, entry));
  const void* table = answer != nullptr ? answer() : nullptr;
  if (table == nullptr) {
    dlclose(handle);
    return {nullptr, path.string() + " has no " + entry};
  }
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
