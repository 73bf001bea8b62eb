// One procedure of the catalogue, read whole (panel members included) by one
// indexed statement, so that the catalogue's getters run no SQL.
#ifndef HOST_STORE_RECORDS_PROC_QUERY_H
#define HOST_STORE_RECORDS_PROC_QUERY_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/store/connection.h"

namespace host::store {

struct ProcRecord {
  uint16_t procno = 0;
  std::string mnemonic;
  int32_t type = 0;
  uint32_t flags = 0;
  std::vector<uint16_t> members;  // a panel's members by position; empty for other procedures
};

// The procedure numbered `procno`, or nothing. Throws StoreError on a
// database failure.
std::optional<ProcRecord> find_proc(Connection& database, uint16_t procno);

}  // namespace host::store

#endif
