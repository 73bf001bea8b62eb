// The host's procedure catalogue (OpenProcCatalog ... GetProcMnemonic): each
// handle holds its current procedure, read whole by FindProc.
#include "hostapi/proc_catalog.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>

#include "host/store/api/handle_registry.h"
#include "host/store/connection.h"
#include "host/store/fixed_text.h"
#include "host/store/host_text.h"
#include "host/store/records/proc_query.h"
#include "host/store/shared_connection.h"
#include "host/store/store_reports.h"
#include "labhost/store_export.h"

struct ProcCatalog {
  std::optional<host::store::ProcRecord> current;
};

namespace {

using host::store::guarded;

struct CatalogModule {
  host::store::HandleRegistry<ProcCatalog> handles;
};
CatalogModule catalog_module;

// The current procedure of a live handle, or nullptr.
const host::store::ProcRecord* current_of(const ProcCatalog* catalog) {
  const ProcCatalog* live = catalog_module.handles.find(catalog);
  return live != nullptr && live->current ? &*live->current : nullptr;
}

}  // namespace

extern "C" {

LABHOST_STORE_API int32_t OpenProcCatalog(ProcCatalog** handle) {
  return guarded(1, [&] {
    if (handle == nullptr) return 1;
    *handle = nullptr;
    host::store::shared_connection();  // refuses a missing or unusable database now
    *handle = catalog_module.handles.open();
    return 0;
  });
}

LABHOST_STORE_API int32_t CloseProcCatalog(ProcCatalog* catalog) {
  return guarded(1, [&] { return catalog_module.handles.close(catalog) ? 0 : 1; });
}

// Not found: answers non-zero and keeps the current procedure.
LABHOST_STORE_API int32_t FindProc(ProcCatalog* catalog, uint16_t procno) {
  return guarded(1, [&] {
    ProcCatalog* live = catalog_module.handles.find(catalog);
    if (live == nullptr) return 1;
    auto found = host::store::find_proc(host::store::shared_connection(), procno);
    if (!found) return 1;
    live->current = std::move(found);
    return 0;
  });
}

LABHOST_STORE_API int32_t GetProcType(ProcCatalog* catalog, int32_t* type) {
  return guarded(1, [&] {
    if (type == nullptr) return 1;
    const auto* current = current_of(catalog);
    *type = current != nullptr ? current->type : 0;
    return current != nullptr ? 0 : 1;
  });
}

LABHOST_STORE_API int32_t GetProcFlags(ProcCatalog* catalog, uint32_t* flags) {
  return guarded(1, [&] {
    if (flags == nullptr) return 1;
    const auto* current = current_of(catalog);
    *flags = current != nullptr ? current->flags : 0;
    return current != nullptr ? 0 : 1;
  });
}

// Writes only the slots it fills. A panel with more members than slots
// fills them all and answers non-zero, so that no caller takes its first
// members for the whole panel. `one` is the host's own option, ignored.
LABHOST_STORE_API int32_t GetPanelProcs(ProcCatalog* catalog, uint16_t* members, int32_t capacity,
                                        int32_t /*one*/) {
  return guarded(1, [&] {
    const auto* current = current_of(catalog);
    if (current == nullptr || capacity < 0) return 1;
    const std::size_t slots = static_cast<std::size_t>(capacity);
    const std::size_t count = std::min(current->members.size(), slots);
    if (slots > 0 && members == nullptr) return 1;
    std::copy_n(current->members.begin(), count, members);
    return current->members.size() > slots ? 1 : 0;
  });
}

LABHOST_STORE_API int32_t GetProcMnemonic(ProcCatalog* catalog, char* mnemonic) {
  return guarded(1, [&] {
    if (mnemonic == nullptr) return 1;
    const auto* current = current_of(catalog);
    host::store::write_host_padded(host::store::shared_host_text(), mnemonic, PROC_MNEMONIC_LENGTH,
                                   current != nullptr ? std::string_view(current->mnemonic) : "");
    return current != nullptr ? 0 : 1;
  });
}

}  // extern "C"
