// Reading a panel's members and scanning them for a confidential one.
#include "concheck/panel_members.h"

namespace concheck {
namespace {

constexpr int32_t kMembersOption = 1;  // GetPanelProcs' fourth argument

}  // namespace

bool read_members(ProcCatalog* catalog, MemberList& members) {
  members.fill(0);  // the catalogue writes only the slots it fills
  return GetPanelProcs(catalog, members.data(), static_cast<int32_t>(members.size()),
                       kMembersOption) == 0;
}

bool is_member(uint16_t procno, std::span<const uint16_t> list) {
  for (const uint16_t listed : list) {
    if (listed == 0) return false;
    if (listed == procno) return true;
  }
  return false;
}

MemberScan scan_members(ProcCatalog* catalog, const MemberList& members) {
  for (const uint16_t member : members) {
    if (member == 0) return {};
    uint32_t flags = 0;
    if (FindProc(catalog, member) != 0 || GetProcFlags(catalog, &flags) != 0) {
      return {MemberScan::kInvalidMember, member};
    }
    if ((flags & PROC_FLAG_CONFIDENTIAL) != 0) return {MemberScan::kConfidentialMember, member};
  }
  return {MemberScan::kMayBeCut, 0};  // no 0 ended the list
}

}  // namespace concheck
