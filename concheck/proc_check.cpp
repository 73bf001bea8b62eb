// CheckConProc: one procedure classified against the context. A procedure
// whose type or flag word cannot be read counts as invalid, like a member
// whose flag word cannot be read: it is never guessed to be showable.
#include "concheck/concheck.h"

#include <cstdint>

#include "common/host_handle.h"
#include "common/host_values.h"
#include "concheck/error_text.h"
#include "concheck/panel_members.h"
#include "concheck/state.h"

namespace concheck {
namespace {

constexpr char kOperation[] = "CheckConProc";

int32_t invalid_procno(uint16_t procno) {
  write_error(kOperation, "Invalid Procno [%hX]", procno);
  return kCheckFailed;
}

int32_t classify_panel(ProcCatalog* catalog) {
  MemberList members;
  if (!read_members(catalog, members)) {
    write_error(kOperation, "Could not get proclist");
    return kCheckFailed;
  }
  const MemberScan scan = scan_members(catalog, members);
  if (scan.outcome == MemberScan::kInvalidMember) {
    write_error(kOperation, "proclist contains invalid procno [%hX]", scan.procno);
    return kCheckFailed;
  }
  // A full member list counts as a confidential member: see scan_members.
  if (hides_panel(scan)) return kConfidential;
  return kMayBeShown;  // the panel's own flag word is not read
}

int32_t classify(ProcCatalog* catalog, uint16_t procno) {
  int32_t type = 0;
  if (FindProc(catalog, procno) != 0 || GetProcType(catalog, &type) != 0) {
    return invalid_procno(procno);
  }
  if (type == PROC_TYPE_PANEL) return classify_panel(catalog);
  uint32_t flags = 0;
  if (GetProcFlags(catalog, &flags) != 0) return invalid_procno(procno);
  return (flags & PROC_FLAG_CONFIDENTIAL) != 0 ? kConfidential : kMayBeShown;
}

}  // namespace

int32_t CheckConProc(int32_t procno_argument, ProcCatalog* catalog) {
  const uint16_t procno = common::procno_of(static_cast<uint32_t>(procno_argument));
  if (procno == 0) return invalid_procno(procno);  // before the context is looked at
  if (!initialised()) {
    write_error(kOperation, "SetConCheckInfo not initialized");
    return kCheckFailed;
  }
  if (sees_everything()) return kMayBeShown;
  common::ProcCatalogHandle session(catalog);
  if (!session.open()) {
    write_error(kOperation, "Could not get procs handle");
    return kCheckFailed;
  }
  return classify(session.get(), procno);
}

}  // namespace concheck
