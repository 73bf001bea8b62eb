// Reading one technician record: the file opened and closed here, or the
// host's open file with its record area borrowed for one get-equal.
#include "concheck/technician_right.h"

#include <algorithm>
#include <array>

#include "common/host_record.h"
#include "concheck/error_text.h"
#include "concheck/state.h"
#include "hostapi/common_services.h"
#include "hostapi/record_manager.h"

namespace concheck {
namespace {

constexpr char kOperation[] = "SetConCheckInfo";
constexpr int32_t kNoKeyNumber = 0;

// The technician file for the length of one read. The destructor closes a
// file opened here and sets a borrowed record area back, on every way out.
class TechnicianFile {
 public:
  explicit TechnicianFile(bool host_has_it_open) : host_has_it_open_(host_has_it_open) {}
  ~TechnicianFile() {
    if (opened_) {
      std::array<unsigned char, TECHNICIAN_RECORD_SIZE> scratch{};
      RecordCall(RECORD_CLOSE, scratch.data(), kNoKeyNumber);
    }
    if (borrowed_) SetRecordBuffer(host_area_);
  }
  TechnicianFile(const TechnicianFile&) = delete;
  TechnicianFile& operator=(const TechnicianFile&) = delete;

  bool acquire() {
    if (host_has_it_open_) {
      // Its result is not used: the area it writes is the one to set back.
      GetRecordBuffer(&host_area_);
      borrowed_ = true;
      return true;
    }
    opened_ = RecordCall(RECORD_OPEN, GetFilePath(), kNoKeyNumber) == 0;
    return opened_;
  }

 private:
  bool host_has_it_open_;
  bool opened_ = false;
  bool borrowed_ = false;
  void* host_area_ = nullptr;
};

}  // namespace

std::optional<bool> technician_has_right(const char* tech_code, bool host_has_file_open) {
  TechnicianFile file(host_has_file_open);
  if (!file.acquire()) {
    write_error(kOperation, "Failed to open passwds");
    return std::nullopt;
  }
  const std::span<unsigned char, TECHNICIAN_RECORD_SIZE> record = technician_area();
  std::fill(record.begin(), record.end(), 0);  // no right left over from an earlier record
  SetRecordBuffer(record.data());
  if (RecordCall(RECORD_GET_EQUAL, tech_code, RECORD_TECH_CODE_KEY) != 0) {
    write_error(kOperation, "Invalid tech code");
    return std::nullopt;
  }
  const uint32_t flags = common::read_u32le(record.data(), TECHNICIAN_RECORD_FLAGS);
  return (flags & TECHNICIAN_CONFIDENTIAL_RIGHT) != 0;
}

}  // namespace concheck
