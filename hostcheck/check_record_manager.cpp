// The record manager's promises, on the test store's technician file.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "hostcheck/checks.h"
#include "hostcheck/lacking_functions.h"
#include "hostcheck/test_store.h"
#include "hostcheck/written_bytes.h"

namespace hostcheck {
namespace {

// Checks first that the host answers with the record area it was given, which needs no open file,
// then opens the technician file, reads every technician and one unknown code, and closes it.
// RecordCall is not told where a record goes: it lands in the area last passed to SetRecordBuffer,
// which is state shared with the host. So an area is set before each read, and the host's own is
// put back on both ways out once it has been replaced.
constexpr std::string_view kLibrary = "record_manager";
constexpr int32_t kNoKeyNumber = 0;
constexpr char kUnknownTechnician[] = "ZZZ9";

using test_store::kTechnicians;
using test_store::Technician;

// Keeps record_get_unknown honest: were this code in the store, finding it would be the right
// answer.
static_assert(std::none_of(kTechnicians.begin(), kTechnicians.end(),
                           [](const Technician& tech) { return tech.code == kUnknownTechnician; }));

using RecordArea = std::array<unsigned char, TECHNICIAN_RECORD_SIZE>;

// Puts the flag word together from its lowest byte up, whatever the machine's byte order. It
// starts at the highest byte and shifts: bytes 01 02 00 00 give 0, 0, 0x02, then 0x0201. The
// record must reach at least four bytes past TECHNICIAN_RECORD_FLAGS.
uint32_t flag_word(const std::vector<unsigned char>& record) {
  uint32_t flags = 0;
  for (int byte = 3; byte >= 0; --byte) {
    flags = flags << 8 | record[TECHNICIAN_RECORD_FLAGS + static_cast<std::size_t>(byte)];
  }
  return flags;
}

// Each technician read into the area set; the record must stay in its 48
// bytes and carry the technician's right in the flag word.
void check_get_equal(const HostFunctions& host, CheckRun& run) {
  std::string did;
  bool kept = true;
  for (const Technician& tech : kTechnicians) {
    const std::string code(tech.code);
    const WrittenBytes probe =
        written_bytes(std::size_t{TECHNICIAN_RECORD_SIZE} + 16, [&](void* area) {
          // Set in here because the area's address is known only inside the probe. The 16 bytes
          // past the record make an overrun visible.
          host.SetRecordBuffer(area);
          return host.RecordCall(RECORD_GET_EQUAL, code.c_str(), RECORD_TECH_CODE_KEY);
        });
    const uint32_t flags = flag_word(probe.bytes);
    char shown[16];
    // A 32-bit word in hex takes 11 bytes at most: nothing to cut.
    (void)std::snprintf(shown, sizeof shown, "0x%X", static_cast<unsigned>(flags));
    if (!did.empty()) did += "; ";
    did += code + ": answered " + std::to_string(probe.answer) + ", wrote up to byte " +
           std::to_string(probe.extent()) + ", flags " + shown;
    // Something must have been written: an answer of 0 with an untouched area is no record read.
    kept = kept && probe.answer == 0 && probe.count() > 0 &&
           probe.extent() <= TECHNICIAN_RECORD_SIZE &&
           ((flags & TECHNICIAN_CONFIDENTIAL_RIGHT) != 0) == tech.confidential_right;
  }
  run.report("record_get_equal", kept, did);
}

// Two areas are tried because a host that answers the same pointer each time would pass with one.
// Both answers start null, so a host that stores nothing is shown as "another area".
void check_buffer_answer(const HostFunctions& host, CheckRun& run, RecordArea& first,
                         RecordArea& second) {
  void* answered_first = nullptr;
  void* answered_second = nullptr;
  host.SetRecordBuffer(first.data());
  host.GetRecordBuffer(&answered_first);
  host.SetRecordBuffer(second.data());
  host.GetRecordBuffer(&answered_second);
  const bool kept = answered_first == first.data() && answered_second == second.data();
  run.report("record_buffer_answer", kept,
             std::string(answered_first == first.data() ? "the first area set" : "another area") +
                 ", then " +
                 (answered_second == second.data() ? "the second area set" : "another area"));
}

}  // namespace

void check_record_manager(const HostFunctions& host, CheckRun& run) {
  const std::string lacking =
      lacking_functions({HOSTCHECK_NEED(host, RecordCall), HOSTCHECK_NEED(host, SetRecordBuffer),
                         HOSTCHECK_NEED(host, GetRecordBuffer), HOSTCHECK_NEED(host, GetFilePath)});
  if (!lacking.empty()) {
    run.fail_unreported(kLibrary, lacking);
    return;
  }
  // Whatever area the host had set is put back at the end, as the lookups do.
  void* host_area = nullptr;
  host.GetRecordBuffer(&host_area);
  RecordArea first{};
  RecordArea second{};
  check_buffer_answer(host, run, first, second);

  const char* path = host.GetFilePath();
  const int32_t opened = path != nullptr ? host.RecordCall(RECORD_OPEN, path, kNoKeyNumber) : -1;
  run.report("record_open", opened == 0,
             path == nullptr ? "GetFilePath gave no text" : "answered " + std::to_string(opened));
  if (opened != 0) {
    run.fail_unreported(kLibrary, "not checked: the technician file did not open");
    // Needed on this way out too, since first and second end with this function and the host would
    // be left pointing at one of them.
    host.SetRecordBuffer(host_area);
    return;
  }
  check_get_equal(host, run);
  // Moves the host off the area of the last probe, which belonged to that probe, before another
  // read may write.
  host.SetRecordBuffer(first.data());
  const int32_t unknown =
      host.RecordCall(RECORD_GET_EQUAL, kUnknownTechnician, RECORD_TECH_CODE_KEY);
  run.report("record_get_unknown", unknown != 0,
             std::string(kUnknownTechnician) + ": answered " + std::to_string(unknown));
  RecordArea scratch{};
  host.RecordCall(RECORD_CLOSE, scratch.data(), kNoKeyNumber);
  host.SetRecordBuffer(host_area);
}

}  // namespace hostcheck
