// The fixed part of every demo database: ID formats, the procedure catalogue
// with its panels, sites, technicians and settings.
#ifndef HOST_STORE_DEMO_CATALOGUE_H
#define HOST_STORE_DEMO_CATALOGUE_H

#include <cstdint>
#include <span>
#include <string_view>

#include "host/store/connection.h"

namespace host::store {

struct DemoProc {
  uint16_t procno;
  std::string_view mnemonic;
  std::string_view name;
  int type;  // 1 a single test, 6 a panel
  uint32_t flags;
};

// Every procedure of the catalogue; samples order any of them.
std::span<const DemoProc> demo_procs();

// Fills the fixed tables inside the caller's transaction.
void insert_demo_catalogue(Connection& db);

}  // namespace host::store

#endif
