// Building the catalogue and context of a confidentiality fuzz case in the
// in-memory host, and the verdicts that follow from its tables.
#include "catalogue_input.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "concheck/concheck.h"
#include "concheck/state.h"
#include "fixture/host_calls.h"
#include "fixture/memory_host.h"
#include "lablookup.h"
#include "require.h"

namespace fuzz {
namespace {

// Turns fuzz bytes into a catalogue, a context and planned faults in the in-memory host, and works
// out from the same tables what the library must answer. begin_case and end_case bracket a run:
// the first clears the state that outlives an input, the second checks handles and error text and
// then empties the host. In between, expected_verdict reads the host's rows directly, with
// panel_members giving a panel's list as far as it counts. It models no planned fault, so its
// answer holds only while the case's faults flag is false.
constexpr uint32_t kSiteWithoutRight = 1;
constexpr uint32_t kSiteWithRight = 2;
constexpr uint32_t kSiteRight = 0x8000000;
constexpr std::size_t kMemberSlots = PROC_PANEL_CAPACITY;
constexpr std::array<const char*, 7> kFaultable = {
    "*",        "FindProc", "GetProcType", "GetProcFlags", "GetPanelProcs", "OpenProcCatalog",
    "TraceLine"};

void reset_module_state() {
  concheck::flag_word() = 0;
  std::fill(concheck::error_buffer().begin(), concheck::error_buffer().end(), '\0');
  std::fill(concheck::technician_area().begin(), concheck::technician_area().end(), 0);
  concheck::screen_members().fill(0);
}

fixture::ProcRow read_proc(ByteReader& in) {
  fixture::ProcRow row;
  row.procno = procno_from(in);
  // One byte sets both the type and the upper flag bits: an odd value is a panel, while 0x06 gives
  // type 3 and puts 0x600 into the flags.
  const uint8_t kind = in.byte();
  row.type = (kind & 1) != 0 ? int32_t{PROC_TYPE_PANEL} : kind >> 1;
  row.flags =
      (in.flag() ? uint32_t{PROC_FLAG_CONFIDENTIAL} : 0u) | (static_cast<uint32_t>(kind) << 8);
  const uint8_t members = in.byte();
  if (members == 0xFF) {
    // Past the 1000 slots the library hands over: the rest is never read,
    // and the full list makes the panel confidential.
    const uint16_t first = procno_from(in);
    // Takes over at the last slot that counts, so the final member can differ from the ones before
    // it; a 0 here leaves the list one short of full.
    const uint16_t second = procno_from(in);
    for (std::size_t k = 0; k < kMemberSlots + 8; ++k) {
      row.members.push_back(k < kMemberSlots - 1 ? first : second);
    }
  } else {
    for (uint8_t k = 0; k < members % 8; ++k) row.members.push_back(procno_from(in));
  }
  return row;
}

// `reason` is itself a printf format that may take `number`. The joined text is cut to the error
// buffer's capacity less its terminator.
std::string error_text(const char* operation, const char* reason, int number) {
  char text[concheck::kErrorCapacity];
  std::snprintf(text, sizeof text, "%s(): ", operation);
  std::string error = text;
  std::snprintf(text, sizeof text, reason, number);
  return (error + text).substr(0, concheck::kErrorCapacity - 1);
}

}  // namespace

// 85 becomes 5, and 0, 40, 80, 120, 160 and 200 all become 0. From 0xF0 up the high byte is
// filled, so 0xF3 becomes 0xFFF3, far from the small numbers.
uint16_t procno_from(ByteReader& in) {
  const uint8_t raw = in.byte();
  return raw >= 0xF0 ? static_cast<uint16_t>(0xFF00 | raw) : static_cast<uint16_t>(raw % 40);
}

ConCheckCase begin_case(ByteReader& in) {
  reset_module_state();
  fixture::HostCalls::instance().reset();
  fixture::MemoryHost& host = fixture::MemoryHost::instance();
  host.reset();
  host.sites = {{.unique = kSiteWithoutRight, .type_code = 1, .flags = 0, .name = "Ward"},
                {.unique = kSiteWithRight, .type_code = 1, .flags = kSiteRight, .name = "Lab"}};

  ConCheckCase run;
  const uint8_t shape = in.byte();
  const uint8_t procs = in.byte() % 24;
  for (uint8_t p = 0; p < procs; ++p) host.procs.push_back(read_proc(in));

  switch (shape & 3) {
    case 0:
      run.context = ContextKind::kNotSetUp;
      break;
    case 1:
      run.context = ContextKind::kSeesEverything;
      break;
    default:
      run.context = ContextKind::kChecksEachProc;
      break;
  }
  if (run.context != ContextKind::kNotSetUp) {
    const char no_technician[4] = {' ', ' ', ' ', ' '};
    const bool sees_all = run.context == ContextKind::kSeesEverything;
    const int32_t set_up = SetConCheckInfo(sees_all ? kSiteWithRight : kSiteWithoutRight,
                                           no_technician, nullptr, 1, (shape & 4) != 0 ? 1 : 0);
    require(set_up == (sees_all ? concheck::kSeesEverything : concheck::kCheckEachProc),
            "the context could not be set up");
  }
  if ((shape & 8) != 0) {
    require(OpenProcCatalog(&run.catalog) == 0, "no catalogue handle for the caller");
  }
  // Counted after the caller's own handle is open, so that end_case can compare before closing it.
  run.catalogues_before = host.open_catalogues;
  // Planned last, so that no fault hits the set-up calls above. A fault byte of 0x81 picks entry
  // 129 % 7 = 3, GetProcFlags, and its top bit makes every call from the nth fail instead of one.
  if ((shape & 0x10) != 0) {
    const uint8_t fault = in.byte();
    const char* operation = kFaultable[fault % kFaultable.size()];
    const int nth = 1 + in.byte() % 24;
    if ((fault & 0x80) != 0) {
      fixture::HostCalls::instance().fail_from(operation, nth);
    } else {
      fixture::HostCalls::instance().fail_call(operation, nth);
    }
    run.faults = true;
  }
  return run;
}

void end_case(const ConCheckCase& run) {
  fixture::MemoryHost& host = fixture::MemoryHost::instance();
  require(host.open_catalogues == run.catalogues_before, "a catalogue handle was left open");
  if (run.catalog != nullptr) CloseProcCatalog(run.catalog);
  const std::string_view error(GetConCheckError(), concheck::kErrorCapacity);
  require(error.find('\0') != std::string_view::npos, "the error text is not terminated");
  // Freed now rather than at the next input, so that each run frees what it
  // allocated and libFuzzer's leak check stays quiet.
  host.reset();
  fixture::HostCalls::instance().reset();
}

bool is_panel(uint16_t procno) {
  const fixture::ProcRow* row = fixture::MemoryHost::instance().proc(procno);
  return row != nullptr && row->type == PROC_TYPE_PANEL;
}

std::vector<uint16_t> panel_members(uint16_t panel) {
  const fixture::ProcRow* row = fixture::MemoryHost::instance().proc(panel);
  std::vector<uint16_t> members;
  if (row == nullptr) return members;
  for (std::size_t k = 0; k < row->members.size() && k < kMemberSlots; ++k) {
    if (row->members[k] == 0) break;
    members.push_back(row->members[k]);
  }
  return members;
}

bool fills_every_slot(const std::vector<uint16_t>& members) {
  return members.size() == kMemberSlots;
}

// The order of the checks decides the answer: Procno 0 fails in every context, and a context that
// sees everything accepts even a number the catalogue lacks.
Verdict expected_verdict(const ConCheckCase& run, uint16_t procno, const char* operation) {
  if (procno == 0) return {0, error_text(operation, "Invalid Procno [%hX]", 0)};
  if (run.context == ContextKind::kNotSetUp) {
    return {0, error_text(operation, "SetConCheckInfo not initialized", 0)};
  }
  if (run.context == ContextKind::kSeesEverything) return {concheck::kMayBeShown, {}};
  const fixture::MemoryHost& host = fixture::MemoryHost::instance();
  const fixture::ProcRow* row = host.proc(procno);
  if (row == nullptr) return {0, error_text(operation, "Invalid Procno [%hX]", procno)};
  if (row->type != PROC_TYPE_PANEL) {
    return {(row->flags & PROC_FLAG_CONFIDENTIAL) != 0 ? concheck::kConfidential
                                                       : concheck::kMayBeShown,
            {}};
  }
  const std::vector<uint16_t> members = panel_members(procno);
  // The first decisive member wins: a missing one ahead of a confidential one is a failure, the
  // reverse is confidential. A member that is a panel counts by its own flag and is not expanded;
  // the outer panel's flag is not consulted.
  for (const uint16_t member : members) {
    const fixture::ProcRow* found = host.proc(member);
    if (found == nullptr) {
      return {0, error_text(operation, "proclist contains invalid procno [%hX]", member)};
    }
    if ((found->flags & PROC_FLAG_CONFIDENTIAL) != 0) return {concheck::kConfidential, {}};
  }
  return {fills_every_slot(members) ? concheck::kConfidential : concheck::kMayBeShown, {}};
}

}  // namespace fuzz
