// The site's side of SetConCheckInfo, over the host's site directory. A
// site whose type or flag word cannot be read fails the call: without them
// neither "sees everything" nor "the technician decides" is safe to assume.
#include "concheck/site_right.h"

#include <array>

#include "common/host_handle.h"
#include "concheck/concheck.h"
#include "concheck/error_text.h"

namespace concheck {
namespace {

constexpr char kOperation[] = "SetConCheckInfo";

std::nullopt_t site_failure(const char* reason, uint32_t sites_unique) {
  write_error(kOperation, "%s [%8lX]", reason, static_cast<unsigned long>(sites_unique));
  return std::nullopt;
}

}  // namespace

std::optional<uint32_t> site_context_flags(uint32_t sites_unique, SiteDirectory* caller_handle) {
  common::SiteDirectoryHandle sites(caller_handle);
  if (!sites.open()) {
    write_error(kOperation, "Sites handle could not be created");
    return std::nullopt;
  }
  if (FindSite(sites.get(), sites_unique) != 0) {
    return site_failure("Invalid sites_unique", sites_unique);
  }
  std::array<unsigned char, SITE_TYPE_AREA> type_code{};
  std::array<unsigned char, SITE_TYPE_DETAIL_AREA> detail{};  // never read
  if (GetSiteType(sites.get(), type_code.data(), detail.data()) != 0) {
    return site_failure("Could not read site", sites_unique);
  }
  if (static_cast<int8_t>(type_code[0]) == SITE_TYPE_BY_TECHNICIAN) return ConCheckByTechnician;
  uint32_t site_flags = 0;
  if (GetSiteFlags(sites.get(), &site_flags) != 0) {
    return site_failure("Could not read site", sites_unique);
  }
  return (site_flags & SITE_CONFIDENTIAL_RIGHT) != 0 ? uint32_t{ConCheckSeeAll} : 0;
}

}  // namespace concheck
