// dlopen and dlsym of the lookup library, and where the built one lies.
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
  resolve(handle, "lookup_sample", functions.lookup_sample, missing);
  resolve(handle, "lookup_patient_name", functions.lookup_patient_name, missing);
  resolve(handle, "lookup_patient_PID", functions.lookup_patient_PID, missing);
  resolve(handle, "lookup_patient_sample", functions.lookup_patient_sample, missing);
  resolve(handle, "lookup_patient_visit", functions.lookup_patient_visit, missing);
  resolve(handle, "SetConCheckInfo", functions.SetConCheckInfo, missing);
  resolve(handle, "GetConCheckError", functions.GetConCheckError, missing);
  resolve(handle, "CheckConProc", functions.CheckConProc, missing);
  resolve(handle, "ScreenProcList", functions.ScreenProcList, missing);
  resolve(handle, "ModifyResultRecord", functions.ModifyResultRecord, missing);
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

std::string default_library_path() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "";
  // LABDESK_LIBRARY_FROM_PROGRAM: the library's path relative to this
  // program's folder in the build tree, set by the build.
  return (program.parent_path() / LABDESK_LIBRARY_FROM_PROGRAM).lexically_normal().string();
}

}  // namespace labdesk
