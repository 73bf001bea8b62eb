// dlopen and dlsym over the host's libraries.
#include "hostcheck/host_functions.h"

#include <dlfcn.h>

namespace hostcheck {

Binding bind_host_functions(const std::vector<std::string>& libraries) {
  Binding binding;
  std::vector<void*> handles;
  for (const std::string& library : libraries) {
    // Global, so that a later library (and the screen's own modules) finds
    // the functions of an earlier one, as in the host's process.
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (handle == nullptr) {
      const char* reason = dlerror();
      binding.error = reason != nullptr ? reason : library + ": cannot be loaded";
      return binding;
    }
    handles.push_back(handle);
  }
  // Never closed: the host's libraries stay for the life of the process.
  const auto find = [&](const char* name) -> void* {
    if (handles.empty()) return dlsym(RTLD_DEFAULT, name);
    for (void* handle : handles) {
      if (void* found = dlsym(handle, name)) return found;
    }
    return nullptr;
  };
#define HOSTCHECK_BIND(name)                                             \
  if (void* found = find(#name)) {                                       \
    binding.functions.name = reinterpret_cast<decltype(&::name)>(found); \
  } else {                                                               \
    binding.missing.emplace_back(#name);                                 \
  }
  HOSTCHECK_HOST_FUNCTIONS(HOSTCHECK_BIND)
#undef HOSTCHECK_BIND
  return binding;
}

}  // namespace hostcheck
