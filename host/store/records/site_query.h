// One site of the site directory, read whole by one statement, so that the
// directory's getters run no SQL.
#ifndef HOST_STORE_RECORDS_SITE_QUERY_H
#define HOST_STORE_RECORDS_SITE_QUERY_H

#include <cstdint>
#include <optional>
#include <string>

#include "host/store/connection.h"

namespace host::store {

struct SiteRecord {
  uint32_t sites_unique = 0;
  std::string name;
  int8_t type_code = 0;
  uint32_t flags = 0;
};

// The site with that unique number, or nothing. Throws StoreError on a
// database failure.
std::optional<SiteRecord> find_site(Connection& database, uint32_t sites_unique);

}  // namespace host::store

#endif
