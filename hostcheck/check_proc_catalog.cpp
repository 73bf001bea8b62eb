// The procedure catalogue's promises, on the test store's procedures.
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

// Opens the procedure catalogue once and runs the checks in turn over that one handle. The getters
// take no procedure number, so each check first makes its procedure current with FindProc and
// reads nothing when that fails. What the host answers is compared with the test store's own
// table, and the text reported shows the answers whether the promise was kept or not.
constexpr std::string_view kLibrary = "proc_catalog";
constexpr int32_t kMembersOption = 1;  // what the lookups pass as GetPanelProcs' fourth argument

using test_store::kProcs;
using test_store::Proc;

constexpr bool in_store(std::uint16_t procno) {
  return std::any_of(kProcs.begin(), kProcs.end(),
                     [procno](const Proc& proc) { return proc.procno == procno; });
}
constexpr std::uint16_t kUnknownProcno = 9999;
// Adding a procedure 9999 to the test store stops the build here, where otherwise
// find_proc_unknown would fail a host that rightly finds it.
static_assert(!in_store(kUnknownProcno));

// Needs a match: the iterator is dereferenced without a test for end(), so the test store must
// hold a procedure of each kind asked for below. The reference points into kProcs itself.
template <typename Test>
const Proc& first_proc(Test test) {
  return *std::find_if(kProcs.begin(), kProcs.end(), test);
}
const Proc& kPanel = first_proc([](const Proc& proc) { return proc.panel; });
const Proc& kPlainTest =
    first_proc([](const Proc& proc) { return !proc.panel && !proc.confidential; });
const Proc& kConfidentialTest =
    first_proc([](const Proc& proc) { return !proc.panel && proc.confidential; });

std::string procno_text(std::uint16_t procno) {
  return std::to_string(procno);
}

// Asks about a panel and a plain test, so a host that gives one type for everything fails on one
// of the two. An answer of -1 marks a getter that was not called because FindProc failed.
void check_type(const HostFunctions& host, CheckRun& run, ProcCatalog* catalog) {
  std::string did;
  bool kept = true;
  for (const Proc* proc : {&kPanel, &kPlainTest}) {
    const int32_t found = host.FindProc(catalog, proc->procno);
    int32_t type = -1;
    const int32_t answer = found == 0 ? host.GetProcType(catalog, &type) : -1;
    if (!did.empty()) did += "; ";
    did += procno_text(proc->procno) + ": FindProc answered " + std::to_string(found);
    if (found == 0)
      did += ", answered " + std::to_string(answer) + ", type " + std::to_string(type);
    // The type must be the panel code exactly when the store calls the procedure a panel; for
    // other procedures any different code will do.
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
    std::snprintf(shown, sizeof shown, "0x%X", static_cast<unsigned>(flags));
    if (!did.empty()) did += "; ";
    did += procno_text(proc->procno) + ": FindProc answered " + std::to_string(found);
    if (found == 0) did += ", answered " + std::to_string(answer) + ", flags " + shown;
    // Only the confidential bit is compared, in both directions. Other bits may be set freely and
    // merely appear in the reported text.
    kept = kept && found == 0 && answer == 0 &&
           ((flags & PROC_FLAG_CONFIDENTIAL) != 0) == proc->confidential;
  }
  run.report("proc_flags_confidential", kept, did);
}

void check_panel_members(const HostFunctions& host, CheckRun& run, ProcCatalog* catalog) {
  constexpr int32_t kSlots = 5;
  const int32_t found = host.FindProc(catalog, kPanel.procno);
  if (found != 0) {
    run.report("panel_members_from_slot_0", false,
               "FindProc " + procno_text(kPanel.procno) + " answered " + std::to_string(found));
    return;
  }
  // The probe records which bytes the host touched, which the values alone cannot tell: a slot set
  // to 0 and a slot left alone must be told apart.
  const WrittenBytes probe = written_bytes(kSlots * sizeof(uint16_t), [&](void* area) {
    return host.GetPanelProcs(catalog, static_cast<uint16_t*>(area), kSlots, kMembersOption);
  });
  std::array<uint16_t, kSlots> slots{};
  // The probe holds plain bytes, so they are copied into 16-bit slots before being read as
  // numbers.
  std::memcpy(slots.data(), probe.bytes.data(), sizeof slots);
  std::string did = "answered " + std::to_string(probe.answer) + ", slots";
  bool kept = probe.answer == 0;
  for (int32_t slot = 0; slot < kSlots; ++slot) {
    const std::size_t at = static_cast<std::size_t>(slot);
    // One touched byte is enough to count a slot as written; slot 3, for instance, is bytes 6 and
    // 7. A half-written slot after the members therefore breaks the promise.
    const bool written = probe.written[2 * at] || probe.written[2 * at + 1];
    did += written ? " " + std::to_string(slots[at]) : " untouched";
    // A zero in the store's table means no member. With members 101 and 102 followed by zeros,
    // slots 0 and 1 must hold those numbers and slots 2 to 4 must stay untouched, so a host that
    // clears the unused slots fails.
    const bool member_slot = at < kPanel.members.size() && kPanel.members[at] != 0;
    kept = kept && (member_slot ? written && slots[at] == kPanel.members[at] : !written);
  }
  run.report("panel_members_from_slot_0", kept, did);
}

void check_mnemonic(const HostFunctions& host, CheckRun& run, ProcCatalog* catalog) {
  const int32_t found = host.FindProc(catalog, kPlainTest.procno);
  if (found != 0) {
    run.report("proc_mnemonic_width", false,
               "FindProc " + procno_text(kPlainTest.procno) + " answered " + std::to_string(found));
    return;
  }
  // Twice the mnemonic's length is offered so that a terminator or longer text lands inside the
  // area and is counted.
  const WrittenBytes probe = written_bytes(2 * PROC_MNEMONIC_LENGTH, [&](void* area) {
    return host.GetProcMnemonic(catalog, static_cast<char*>(area));
  });
  std::string expected(kPlainTest.mnemonic);
  // The host must fill the whole field, so the store's shorter mnemonics are padded with blanks
  // before the comparison.
  expected.resize(PROC_MNEMONIC_LENGTH, ' ');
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
  if (!lacking.empty()) {
    run.fail_unreported(kLibrary, lacking);
    return;
  }
  ProcCatalog* catalog = nullptr;
  const int32_t opened = host.OpenProcCatalog(&catalog);
  run.report(
      "proc_catalog_open", opened == 0 && catalog != nullptr,
      "answered " + std::to_string(opened) + (catalog != nullptr ? ", a handle" : ", no handle"));
  // The open promise has just been reported with its own details; this fails the ones that depend
  // on the handle.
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
  check_mnemonic(host, run, catalog);
  // The checks return early only from themselves, so the handle is closed here whatever they
  // found.
  host.CloseProcCatalog(catalog);
}

}  // namespace hostcheck
