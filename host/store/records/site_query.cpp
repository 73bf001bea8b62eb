// Reading one site by its primary key.
#include "host/store/records/site_query.h"

#include "host/store/connection.h"

namespace host::store {
namespace {

constexpr const char* kFindSite = "SELECT name, type_code, flags FROM site WHERE sites_unique = ?1";

}  // namespace

std::optional<SiteRecord> find_site(Connection& database, uint32_t sites_unique) {
  Query query(database.statement(kFindSite));
  query.bind(1, int64_t{sites_unique});
  if (!query.step()) return std::nullopt;
  SiteRecord site;
  site.sites_unique = sites_unique;
  site.name = query.text(0);
  site.type_code = static_cast<int8_t>(query.integer(1));
  site.flags = static_cast<uint32_t>(query.integer(2));
  return site;
}

}  // namespace host::store
