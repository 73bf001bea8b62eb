// The fixed part of every demo database: ID formats, the procedure catalogue
// with its panels, sites, technicians and settings.
#ifndef HOST_DEMO_DEMO_CATALOGUE_H
#define HOST_DEMO_DEMO_CATALOGUE_H

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "host/credentials/password_hash.h"
#include "host/store/store_rows.h"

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

// The fixed tables' rows; the technicians without a password, or with their
// codes in lower case hashed at `passwords`' cost.
void write_demo_catalogue(RowWriter& rows, const std::optional<HashCost>& passwords);

}  // namespace host::store

#endif
