// ModifyResultRecord and RemoveResultProcs: a result record walked entry by
// entry, with what may not be seen taken out in place. As in CheckConProc, a
// procedure whose type or flag word cannot be read counts as invalid.
#include "concheck/result_filter.h"

#include <array>

#include "common/host_handle.h"
#include "concheck/concheck.h"
#include "concheck/error_text.h"
#include "concheck/panel_members.h"
#include "concheck/result_record.h"
#include "concheck/state.h"
#include "concheck/trace.h"
#include "hostapi/common_services.h"

namespace concheck {
namespace {

constexpr char kOperation[] = "ModifyResultRecord";
constexpr char kModifyTag[] = "Modify";

void remove_one(uint16_t procno, unsigned char* record, int32_t& current) {
  const std::array<uint16_t, 2> single = {procno, 0};
  RemoveResultProcs(std::span(single).first(1), record, current);
}

int32_t invalid_procno(uint16_t procno) {
  write_error(kOperation, "Invalid Procno [%hX]", procno);
  return kFilterFailed;
}

// A panel goes, with every entry of its members, when a member is
// confidential or its member list filled every slot; the trace says
// "Panel Confidential" for both, since both are handled as one.
int32_t filter_panel(ProcCatalog* catalog, uint16_t panel, unsigned char* record, int32_t& i) {
  MemberList members;
  if (!read_members(catalog, members)) {
    write_error(kOperation, "Could not get proclist");
    return kFilterFailed;
  }
  if (tracing()) TraceNumber(kModifyTag, "-- Panel:", panel);
  const MemberScan scan = scan_members(catalog, members);
  if (scan.outcome == MemberScan::kInvalidMember) {
    write_error(kOperation, "proclist contains invalid procno [%hX]", scan.procno);
    return kFilterFailed;
  }
  if (hides_panel(scan)) {
    if (tracing()) TraceLine(kModifyTag, "   Panel Confidential");
    RemoveResultProcs(members, record, i);
    remove_one(panel, record, i);
  }
  return kFiltered;
}

int32_t filter_single(ProcCatalog* catalog, uint16_t procno, unsigned char* record, int32_t& i) {
  if (tracing()) TraceNumber(kModifyTag, "Procs:", procno);
  uint32_t flags = 0;
  if (GetProcFlags(catalog, &flags) != 0) return invalid_procno(procno);
  if ((flags & PROC_FLAG_CONFIDENTIAL) != 0) {
    if (tracing()) TraceNumber(kModifyTag, "Procs Private:", procno);
    remove_one(procno, record, i);
  }
  return kFiltered;
}

}  // namespace

void RemoveResultProcs(std::span<const uint16_t> list, unsigned char* record, int32_t& current) {
  if (tracing()) TraceRemoveList(list);
  for (std::size_t e = 0; e < result_count(record);) {
    const uint16_t procno = result_procno(record, e);
    if (!is_member(procno, list)) {
      ++e;
      continue;
    }
    if (tracing()) TraceNumber(kModifyTag, "Removing: ", procno);
    remove_result_entry(record, e);
    if (static_cast<int64_t>(e) <= current) --current;
  }
  if (tracing()) TraceResultProcs(record);
}

int32_t ModifyResultRecord(void* result_record, ProcCatalog* catalog) {
  if (!initialised()) {
    write_error(kOperation, "SetConCheckInfo not initialized");
    return kFilterFailed;
  }
  if (result_record == nullptr) {
    write_error(kOperation, "No result record");
    return kFilterFailed;
  }
  if (sees_everything()) return kFiltered;
  common::ProcCatalogHandle session(catalog);
  if (!session.open()) {
    write_error(kOperation, "Could not get procs handle");
    return kFilterFailed;
  }
  auto* record = static_cast<unsigned char*>(result_record);
  if (tracing()) TraceResultProcs(record);
  // The count is read afresh for each entry: removals lower it. A removal
  // may step i back to -1, never further; the ++ brings it to 0 again.
  for (int32_t i = 0; i < result_count(record); ++i) {
    const uint16_t procno = result_procno(record, static_cast<std::size_t>(i));
    if (procno == 0) break;
    int32_t type = 0;
    if (FindProc(session.get(), procno) != 0 || GetProcType(session.get(), &type) != 0) {
      return invalid_procno(procno);
    }
    const int32_t step = type == PROC_TYPE_PANEL ? filter_panel(session.get(), procno, record, i)
                                                 : filter_single(session.get(), procno, record, i);
    if (step != kFiltered) return step;
  }
  return kFiltered;
}

}  // namespace concheck
