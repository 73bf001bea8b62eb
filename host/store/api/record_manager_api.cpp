// The host's record manager (RecordCall, SetRecordBuffer, GetRecordBuffer)
// over one process-wide RecordManager.
#include "hostapi/record_manager.h"

#include "host/store/records/record_manager.h"
#include "host/store/store_reports.h"
#include "labhost/store_export.h"

namespace {

using host::store::guarded;

struct RecordManagerModule {
  host::store::RecordManager manager;
};
RecordManagerModule record_module;

}  // namespace

extern "C" {

// A database failure past the open answers kRecordReadFailed.
LABHOST_STORE_API int32_t RecordCall(int32_t operation, const void* key, int32_t key_number) {
  return guarded(host::store::kRecordReadFailed,
                 [&] { return record_module.manager.call(operation, key, key_number); });
}

// A null area is accepted: reads then answer kRecordNoArea.
LABHOST_STORE_API int32_t SetRecordBuffer(void* area) {
  return guarded(1, [&] {
    record_module.manager.set_area(area);
    return 0;
  });
}

LABHOST_STORE_API int32_t GetRecordBuffer(void** area) {
  return guarded(1, [&] {
    if (area == nullptr) return 1;
    *area = record_module.manager.area();
    return 0;
  });
}

}  // extern "C"
