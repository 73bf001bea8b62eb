// icu_probe DB [NAME]: opens the sample store over DB as a host process
// would, seeks NAME (typed text) in name order if given, and prints which
// of the ICU module and ICU itself the process then has loaded:
// "module=0|1 icu=0|1". A process of its own, so that nothing loaded before
// (by a test that made the file) is counted.
#include <link.h>

#include <cstdio>
#include <string>

#include "host/store/shared_connection.h"
#include "host/store/store_config.h"
#include "hostapi/sample_store.h"

namespace {

struct Loaded {
  bool module = false;
  bool icu = false;
};

int note_library(dl_phdr_info* info, std::size_t, void* loaded) {
  const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
  auto* seen = static_cast<Loaded*>(loaded);
  if (name.find("liblabhost_icu") != std::string::npos) seen->module = true;
  if (name.find("libicu") != std::string::npos) seen->icu = true;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: icu_probe DB [NAME]\n");
    return 2;
  }
  host::store::StoreConfig config;
  config.database = argv[1];
  host::store::configure(config);
  SampleStore* store = nullptr;
  if (OpenSampleStore(&store) != 0) return 1;
  if (argc > 2) {
    std::string key(argv[2]);
    key.resize(SAMPLE_STORE_NAME_KEY_LENGTH, '\0');
    if (SeekPatient(store, PATIENT_ORDER_NAME, key.c_str()) != 0) return 1;
  }
  Loaded loaded;
  dl_iterate_phdr(note_library, &loaded);
  std::printf("module=%d icu=%d\n", loaded.module ? 1 : 0, loaded.icu ? 1 : 0);
  return CloseSampleStore(store) == 0 ? 0 : 1;
}
