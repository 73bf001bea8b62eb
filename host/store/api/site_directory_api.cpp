// The host's site directory (OpenSiteDirectory ... GetSiteFlags): each handle
// holds its current site, read whole by FindSite.
#include "hostapi/site_directory.h"

#include <cstring>
#include <optional>
#include <string_view>

#include "host/store/api/handle_registry.h"
#include "host/store/connection.h"
#include "host/store/fixed_text.h"
#include "host/store/host_text.h"
#include "host/store/records/site_query.h"
#include "host/store/shared_connection.h"
#include "host/store/store_reports.h"
#include "labhost/store_export.h"

struct SiteDirectory {
  std::optional<host::store::SiteRecord> current;
};

namespace {

using host::store::guarded;

struct SiteModule {
  host::store::HandleRegistry<SiteDirectory> handles;
};
SiteModule site_module;

// The current site of a live handle, or nullptr.
const host::store::SiteRecord* current_of(const SiteDirectory* sites) {
  const SiteDirectory* live = site_module.handles.find(sites);
  return live != nullptr && live->current ? &*live->current : nullptr;
}

}  // namespace

extern "C" {

LABHOST_STORE_API int32_t OpenSiteDirectory(SiteDirectory** handle) {
  return guarded(1, [&] {
    if (handle == nullptr) return 1;
    *handle = nullptr;
    host::store::shared_connection();  // refuses a missing or unusable database now
    *handle = site_module.handles.open();
    return 0;
  });
}

LABHOST_STORE_API int32_t CloseSiteDirectory(SiteDirectory* sites) {
  return guarded(1, [&] { return site_module.handles.close(sites) ? 0 : 1; });
}

// Not found: answers non-zero and keeps the current site.
LABHOST_STORE_API int32_t FindSite(SiteDirectory* sites, uint32_t sites_unique) {
  return guarded(1, [&] {
    SiteDirectory* live = site_module.handles.find(sites);
    if (live == nullptr) return 1;
    auto found = host::store::find_site(host::store::shared_connection(), sites_unique);
    if (!found) return 1;
    live->current = std::move(found);
    return 0;
  });
}

// The type code goes into the first byte of its area only; the detail is the
// site's name, blank-padded to the whole detail area.
LABHOST_STORE_API int32_t GetSiteType(SiteDirectory* sites, void* type_code, void* detail) {
  return guarded(1, [&] {
    if (type_code == nullptr || detail == nullptr) return 1;
    const auto* current = current_of(sites);
    const int8_t code = current != nullptr ? current->type_code : int8_t{0};
    std::memcpy(type_code, &code, 1);
    host::store::write_host_padded(host::store::shared_host_text(), static_cast<char*>(detail),
                                   SITE_TYPE_DETAIL_AREA,
                                   current != nullptr ? std::string_view(current->name) : "");
    return current != nullptr ? 0 : 1;
  });
}

LABHOST_STORE_API int32_t GetSiteFlags(SiteDirectory* sites, uint32_t* flags) {
  return guarded(1, [&] {
    if (flags == nullptr) return 1;
    const auto* current = current_of(sites);
    *flags = current != nullptr ? current->flags : 0;
    return current != nullptr ? 0 : 1;
  });
}

}  // extern "C"
