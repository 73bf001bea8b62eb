// backend_probe DB [URI]: opens the sample store over the SQLite file DB as
// a host process would and prints what it then maps; given URI, opens a
// connection to it too and prints what it maps after, and why it was
// refused if it was:
//   sqlite libpq=0|1 module=0|1
//   uri libpq=0|1 module=0|1
//   refused <message>
// A process of its own, so that nothing a test loaded before is counted.
#include <cstdio>
#include <fstream>
#include <string>

#include "host/store/open_connection.h"
#include "host/store/shared_connection.h"
#include "host/store/store_config.h"
#include "host/store/store_error.h"
#include "hostapi/sample_store.h"

namespace {

// Which of libpq and the PostgreSQL module /proc/self/maps shows mapped.
std::string mapped() {
  std::ifstream maps("/proc/self/maps");
  bool libpq = false;
  bool module = false;
  for (std::string line; std::getline(maps, line);) {
    if (line.find("/libpq.so") != std::string::npos) libpq = true;
    if (line.find("/liblabhost_postgresql.so") != std::string::npos) module = true;
  }
  return std::string("libpq=") + (libpq ? "1" : "0") + " module=" + (module ? "1" : "0");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: backend_probe DB [URI]\n");
    return 2;
  }
  host::store::StoreConfig config;
  config.database = argv[1];
  host::store::configure(config);
  SampleStore* store = nullptr;
  if (OpenSampleStore(&store) != 0) return 1;
  std::printf("sqlite %s\n", mapped().c_str());
  if (argc > 2) {
    std::string refusal;
    try {
      host::store::open_connection(argv[2]);
    } catch (const host::store::StoreError& error) {
      refusal = error.what();
    }
    std::printf("uri %s\n", mapped().c_str());
    if (!refusal.empty()) std::printf("refused %s\n", refusal.c_str());
  }
  return CloseSampleStore(store) == 0 ? 0 : 1;
}
