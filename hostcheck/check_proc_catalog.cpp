// The procedure catalogue's promises, on the test store's procedures.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "hostcheck/checks.h"
#include "hostcheck/lacking_functions.h"
#include "hostcheck/test_store.h"
#include "hostcheck/written_bytes.h"

namespace hostcheck {
namespace {

// Opens the host's catalogue, tries its lookups on a few procedures picked from the test store,
// and reports each promise to the CheckRun. The getters take the handle but no procedure number:
// they answer for the procedure that FindProc made current, so each check searches for itself
// before asking. Where the host fills an area, written_bytes lends it and tells which bytes were
// touched. A lacking function or a failed open ends the checks early, with the promises left over
// reported as failed.
constexpr std::string_view kLibrary = "proc_catalog";
constexpr int32_t kMembersOption = 1;  // what the lookups pass as GetPanelProcs' fourth argument

using test_store::kProcs;
using test_store::Proc;

constexpr bool in_store(std::uint16_t procno) {
  return std::any_of(kProcs.begin(), kProcs.end(),
                     [procno](const Proc& proc) { return proc.procno == procno; });
}
// Must be a number no procedure has, or find_proc_unknown would test a real one; the static_assert
// stops the build if the store gains it.
constexpr std::uint16_t kUnknownProcno = 9999;
static_assert(!in_store(kUnknownProcno));

// Some procedure must pass the test: the references below are constexpr, and dereferencing the end
// of kProcs is no constant expression, so a store without a match does not compile.
template <typename Test>
constexpr const Proc& first_proc(Test test) {
  return *std::find_if(kProcs.begin(), kProcs.end(), test);
}
constexpr const Proc& kPanel = first_proc([](const Proc& proc) { return proc.panel; });
constexpr const Proc& kPlainTest =
    first_proc([](const Proc& proc) { return !proc.panel && !proc.confidential; });
constexpr const Proc& kConfidentialTest =
    first_proc([](const Proc& proc) { return !proc.panel && proc.confidential; });

std::string procno_text(std::uint16_t procno) {
  return std::to_string(procno);
}

// Asks about a panel and a plain test, since a host giving one type for everything would pass with
// either alone: one that answers PROC_TYPE_PANEL each time is right for kPanel, wrong for
// kPlainTest, and kept ends false.
void check_type(const HostFunctions& host, CheckRun& run, ProcCatalog* catalog) {
  std::string did;
  bool kept = true;
  for (const Proc* proc : {&kPanel, &kPlainTest}) {
    const int32_t found = host.FindProc(catalog, proc->procno);
    // Both -1s stand for "not given": GetProcType is not called after a failed search, when the
    // wanted procedure is not current.
    int32_t type = -1;
    const int32_t answer = found == 0 ? host.GetProcType(catalog, &type) : -1;
    if (!did.empty()) did += "; ";
    did += procno_text(proc->procno) + ": FindProc answered " + std::to_string(found);
    if (found == 0)
      did += ", answered " + std::to_string(answer) + ", type " + std::to_string(type);
    // Once false, kept stays false, while did goes on to tell about both procedures.
    kept = kept && found == 0 && answer == 0 && (type == PROC_TYPE_PANEL) == proc->panel;
  }
  run.report("proc_type_panel", kept, did);
}

void check_flags(const HostFunctions& host, CheckRun& run, ProcCatalog* catalog) {
  std::string did;
  bool kept = true;
  for (const Proc* proc : {&kConfidentialTest, &kPlainTest}) {
    const int32_t found = host.FindProc(catalog, proc->procno);
    uint32_t flags = 0;
    const int32_t answer = found == 0 ? host.GetProcFlags(catalog, &flags) : -1;
    char shown[16];
    // A 32-bit word in hex takes 11 bytes at most: nothing to cut.
    (void)std::snprintf(shown, sizeof shown, "0x%X", static_cast<unsigned>(flags));
    if (!did.empty()) did += "; ";
    did += procno_text(proc->procno) + ": FindProc answered " + std::to_string(found);
    if (found == 0) did += ", answered " + std::to_string(answer) + ", flags " + shown;
    // Compares the confidential bit alone; other bits may be set without failing the promise, and
    // still show in the report.
    kept = kept && found == 0 && answer == 0 &&
           ((flags & PROC_FLAG_CONFIDENTIAL) != 0) == proc->confidential;
  }
  run.report("proc_flags_confidential", kept, did);
}

// A 0 in the members array is an empty place: 105, 106, 0, 0 would count as 2. The checks below
// expect the members at the front, with no gap between them.
constexpr std::size_t kPanelMembers =
    static_cast<std::size_t>(std::count_if(kPanel.members.begin(), kPanel.members.end(),
                                           [](std::uint16_t member) { return member != 0; }));

// What GetPanelProcs made of an area of `area_slots` slots when told it has
// `capacity` of them.
struct SlotProbe {
  WrittenBytes probe;
  std::vector<std::uint16_t> slots;

  // A slot is two bytes, so slot 3 is bytes 6 and 7. One touched byte makes it written, so that
  // untouched_from also catches half a write.
  bool written(std::size_t slot) const {
    return probe.written[2 * slot] || probe.written[2 * slot + 1];
  }
  // The member the test store lists in `slot`, or 0.
  static std::uint16_t member(std::size_t slot) {
    return slot < kPanel.members.size() ? kPanel.members[slot] : 0;
  }
  // A slot the host left alone does not count, even if its bytes happen to equal the member.
  bool holds_member(std::size_t slot) const {
    return member(slot) != 0 && written(slot) && slots[slot] == member(slot);
  }
  bool untouched_from(std::size_t first) const {
    for (std::size_t slot = first; slot < slots.size(); ++slot) {
      if (written(slot)) return false;
    }
    return true;
  }
  // "answered 0, slots 105 106 untouched": what a report's `did` says.
  std::string described() const {
    std::string did = "answered " + std::to_string(probe.answer) + ", slots";
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
      did += written(slot) ? " " + std::to_string(slots[slot]) : " untouched";
    }
    return did;
  }
};

// Works on the current procedure, so find_panel must have succeeded first. The host is told of
// capacity slots while the area really has area_slots; the second must not be smaller, or a host
// keeping to its limit would write past the area.
SlotProbe probe_slots(const HostFunctions& host, ProcCatalog* catalog, std::size_t capacity,
                      std::size_t area_slots) {
  SlotProbe result;
  result.probe = written_bytes(area_slots * sizeof(uint16_t), [&](void* area) {
    return host.GetPanelProcs(catalog, static_cast<uint16_t*>(area), static_cast<int32_t>(capacity),
                              kMembersOption);
  });
  result.slots.resize(area_slots);
  std::memcpy(result.slots.data(), result.probe.bytes.data(), area_slots * sizeof(uint16_t));
  return result;
}

// Makes the test store's panel current; false, with the promise reported
// failed, when the host cannot find it.
bool find_panel(const HostFunctions& host, CheckRun& run, ProcCatalog* catalog,
                std::string_view promise_id) {
  const int32_t found = host.FindProc(catalog, kPanel.procno);
  if (found != 0) {
    run.report(promise_id, false,
               "FindProc " + procno_text(kPanel.procno) + " answered " + std::to_string(found));
  }
  return found == 0;
}

void check_panel_members(const HostFunctions& host, CheckRun& run, ProcCatalog* catalog) {
  constexpr std::size_t kSlots = 5;
  // At least one slot is left over, to show whether the host stops after the last member.
  static_assert(kSlots > kPanelMembers);
  if (!find_panel(host, run, catalog, "panel_members_from_slot_0")) return;
  const SlotProbe probe = probe_slots(host, catalog, kSlots, kSlots);
  bool kept = probe.probe.answer == 0 && probe.untouched_from(kPanelMembers);
  for (std::size_t slot = 0; slot < kPanelMembers; ++slot) kept = kept && probe.holds_member(slot);
  run.report("panel_members_from_slot_0", kept, probe.described());
}

// A panel with more members than slots: a 0 answer must come with every
// slot filled, since a caller reads a 0 answer with a slot to spare as the
// whole panel.
void check_members_past_capacity(const HostFunctions& host, CheckRun& run, ProcCatalog* catalog) {
  constexpr std::size_t kSlots = kPanelMembers - 1;
  static_assert(kSlots > 0);
  if (!find_panel(host, run, catalog, "panel_members_past_capacity")) return;
  // One slot more than the host is told of, to see that it stays untouched.
  const SlotProbe probe = probe_slots(host, catalog, kSlots, kSlots + 1);
  bool filled = true;
  for (std::size_t slot = 0; slot < kSlots; ++slot) filled = filled && probe.holds_member(slot);
  // A nonzero answer excuses slots left unfilled, but not a write past the capacity. With three
  // members, the host is told of 2 slots and slot 2 must stay untouched.
  const bool kept = (probe.probe.answer != 0 || filled) && probe.untouched_from(kSlots);
  run.report("panel_members_past_capacity", kept, probe.described());
}

void check_mnemonic(const HostFunctions& host, CheckRun& run, ProcCatalog* catalog) {
  const int32_t found = host.FindProc(catalog, kPlainTest.procno);
  if (found != 0) {
    run.report("proc_mnemonic_width", false,
               "FindProc " + procno_text(kPlainTest.procno) + " answered " + std::to_string(found));
    return;
  }
  // Twice the width is offered, so that a terminator or longer text after the mnemonic lands in
  // the probed area and is seen.
  const WrittenBytes probe = written_bytes(std::size_t{2} * PROC_MNEMONIC_LENGTH, [&](void* area) {
    return host.GetProcMnemonic(catalog, static_cast<char*>(area));
  });
  std::string expected(kPlainTest.mnemonic);
  expected.resize(PROC_MNEMONIC_LENGTH, ' ');
  // Count and extent must both equal the width: every byte of the field written, padding included,
  // and none after it. Comparing the text alone would miss a terminator behind it.
  const bool kept = probe.answer == 0 && probe.count() == PROC_MNEMONIC_LENGTH &&
                    probe.extent() == PROC_MNEMONIC_LENGTH &&
                    probe.text(PROC_MNEMONIC_LENGTH) == expected;
  run.report("proc_mnemonic_width", kept,
             "answered " + std::to_string(probe.answer) + ", " + probe.described());
}

}  // namespace

void check_proc_catalog(const HostFunctions& host, CheckRun& run) {
  const std::string lacking = lacking_functions(
      {HOSTCHECK_NEED(host, OpenProcCatalog), HOSTCHECK_NEED(host, CloseProcCatalog),
       HOSTCHECK_NEED(host, FindProc), HOSTCHECK_NEED(host, GetProcType),
       HOSTCHECK_NEED(host, GetProcFlags), HOSTCHECK_NEED(host, GetPanelProcs),
       HOSTCHECK_NEED(host, GetProcMnemonic)});
  // The host is not called until all the functions are there, the closing one included, so a
  // catalogue that opens can also be closed.
  if (!lacking.empty()) {
    run.fail_unreported(kLibrary, lacking);
    return;
  }
  ProcCatalog* catalog = nullptr;
  const int32_t opened = host.OpenProcCatalog(&catalog);
  run.report(
      "proc_catalog_open", opened == 0 && catalog != nullptr,
      "answered " + std::to_string(opened) + (catalog != nullptr ? ", a handle" : ", no handle"));
  // The open has its own line by now, so fail_unreported passes over it and fails the rest.
  if (opened != 0 || catalog == nullptr) {
    run.fail_unreported(kLibrary, "not checked: no catalogue handle");
    return;
  }
  const int32_t unknown = host.FindProc(catalog, kUnknownProcno);
  run.report("find_proc_unknown", unknown != 0,
             procno_text(kUnknownProcno) + ": answered " + std::to_string(unknown));
  check_type(host, run, catalog);
  check_flags(host, run, catalog);
  check_panel_members(host, run, catalog);
  check_members_past_capacity(host, run, catalog);
  check_mnemonic(host, run, catalog);
  host.CloseProcCatalog(catalog);
}

}  // namespace hostcheck
