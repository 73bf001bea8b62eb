// Loading the lookup library at run time, as a real host does: dlopen of the
// shared library and dlsym of every export the public header declares.
#ifndef HOST_LABDESK_LIBRARY_LOADER_H
#define HOST_LABDESK_LIBRARY_LOADER_H

#include <memory>
#include <string>
#include <utility>

#include "lablookup.h"

namespace labdesk {

// The library's exports, typed as the public header declares them.
struct LookupFunctions {
  decltype(&::lookup_sample) lookup_sample = nullptr;
  decltype(&::lookup_patient_name) lookup_patient_name = nullptr;
  decltype(&::lookup_patient_PID) lookup_patient_PID = nullptr;
  decltype(&::lookup_patient_sample) lookup_patient_sample = nullptr;
  decltype(&::lookup_patient_visit) lookup_patient_visit = nullptr;
  decltype(&::SetConCheckInfo) SetConCheckInfo = nullptr;
  decltype(&::GetConCheckError) GetConCheckError = nullptr;
  decltype(&::CheckConProc) CheckConProc = nullptr;
  decltype(&::ScreenProcList) ScreenProcList = nullptr;
  decltype(&::ModifyResultRecord) ModifyResultRecord = nullptr;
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
