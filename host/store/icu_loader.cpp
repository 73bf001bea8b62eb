// Finds, loads and checks liblabhost_icu.so, once per process.
#include "host/store/icu_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <string>

#include "host/store/store_error.h"

namespace host::store {

const char kIcuBuild[] = LABHOST_ICU_BUILD;

namespace {

struct IcuModule {
  std::once_flag loaded;
  const IcuFunctions* functions = nullptr;
  std::string failure;  // why it could not be loaded, when it could not
};
IcuModule icu_module;

// Beside the file this code was loaded from: the store library.
std::filesystem::path module_path() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&module_path), &info) == 0 ||
      info.dli_fname == nullptr) {
    throw StoreError("cannot tell where the store library lies, to load " +
                     std::string(kIcuModuleFile));
  }
  return std::filesystem::absolute(info.dli_fname).parent_path() / kIcuModuleFile;
}

const IcuFunctions* load() {
  const std::filesystem::path path = module_path();
  // Kept for the life of the process: collators and keys refer to it.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) throw StoreError("cannot load " + path.string() + ": " + dlerror());
  const auto entry = reinterpret_cast<LabhostIcuEntry>(dlsym(handle, kIcuModuleEntry));
  const IcuFunctions* functions = entry != nullptr ? entry() : nullptr;
  if (functions == nullptr || functions->layout != kIcuModuleLayout ||
      std::string(functions->icu_build) != kIcuBuild) {
    dlclose(handle);
    throw StoreError(path.string() + " is not the ICU module of this store (built against ICU " +
                     kIcuBuild + ")");
  }
  return functions;
}

}  // namespace

const IcuFunctions& icu_functions() {
  std::call_once(icu_module.loaded, [] {
    try {
      icu_module.functions = load();
    } catch (const StoreError& error) {
      icu_module.failure = error.what();
    }
  });
  if (icu_module.functions == nullptr) throw StoreError(icu_module.failure);
  return *icu_module.functions;
}

}  // namespace host::store
