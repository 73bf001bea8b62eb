// RecordCall's operations. A get writes exactly one technician record into
// the area and reads exactly the 4 bytes of the technician code.
#include "host/store/records/record_manager.h"

#include <cstring>
#include <string>

#include "host/store/fixed_text.h"
#include "host/store/store_error.h"
#include "host/store/store_reports.h"
#include "hostapi/record_manager.h"

namespace host::store {
namespace {

// A file location longer than this is refused rather than read on.
constexpr std::size_t kMaxPathLength = 4096;
constexpr std::size_t kTechCodeLength = 4;
static_assert(kTechnicianRecordSize == TECHNICIAN_RECORD_SIZE);

}  // namespace

int32_t RecordManager::call(int32_t operation, const void* key, int32_t key_number) {
  switch (operation) {
    case RECORD_OPEN:
      return key_number == 0 ? open(key) : kRecordBadOperation;
    case RECORD_CLOSE:
      return key_number == 0 ? close() : kRecordBadOperation;
    case RECORD_GET_EQUAL:
      return key_number == RECORD_TECH_CODE_KEY ? get_equal(key) : kRecordBadOperation;
    default:
      return kRecordBadOperation;
  }
}

// A failed open reports why, is not counted, and keeps the files open.
int32_t RecordManager::open(const void* key) {
  try {
    if (key == nullptr) throw StoreError("no technician file named");
    const auto* text = static_cast<const char*>(key);
    const std::size_t length = strnlen(text, kMaxPathLength + 1);
    if (length > kMaxPathLength) throw StoreError("the technician file's name is too long");
    std::string path(text, length);
    if (!open_files_.empty() && open_files_.back().path == path) {
      ++open_files_.back().opens;
      return kRecordOk;
    }
    auto file = std::make_unique<TechnicianFile>(path);
    open_files_.push_back({std::move(path), std::move(file)});
    return kRecordOk;
  } catch (const StoreError& error) {
    report_error(error.what());
    return kRecordCannotOpen;
  }
}

int32_t RecordManager::close() {
  if (open_files_.empty()) return kRecordNotOpen;
  if (--open_files_.back().opens == 0) open_files_.pop_back();
  return kRecordOk;
}

// Not found: the area is left as it was.
int32_t RecordManager::get_equal(const void* key) {
  if (open_files_.empty()) return kRecordNotOpen;
  if (area_ == nullptr) return kRecordNoArea;
  if (key == nullptr) return kRecordKeyNotFound;
  const auto record =
      open_files_.back().file->find(key_text(static_cast<const char*>(key), kTechCodeLength));
  if (!record) return kRecordKeyNotFound;
  std::memcpy(area_, record->data(), record->size());
  return kRecordOk;
}

}  // namespace host::store
