// A panel's member list as the catalogue gives it, and the scan for its
// first confidential member or a sign that the list was cut, shared by the
// procedure check and the result record filter.
#ifndef CONCHECK_PANEL_MEMBERS_H
#define CONCHECK_PANEL_MEMBERS_H

#include <array>
#include <cstdint>
#include <span>

#include "hostapi/proc_catalog.h"

namespace concheck {

// Read in order up to the first 0 or the last slot.
using MemberList = std::array<uint16_t, PROC_PANEL_CAPACITY>;

// Clears `members` and fills it with the current procedure's members; false
// when the catalogue cannot give them.
bool read_members(ProcCatalog* catalog, MemberList& members);

// Whether `procno` is in `list`, read in order up to its first 0: a panel's
// members, or a list of procedures to take out.
bool is_member(uint16_t procno, std::span<const uint16_t> list);

struct MemberScan {
  enum Outcome { kNoneConfidential, kConfidentialMember, kInvalidMember, kMayBeCut };
  Outcome outcome = kNoneConfidential;
  uint16_t procno = 0;  // the confidential or the invalid member
};

// Finds and reads each member in turn, stopping at the first one that is
// confidential or that cannot be found or read. Leaves the catalogue's
// current procedure on the last member looked at.
//
// A list with no 0 in it filled every slot, so the catalogue may have had
// more members than it could give: one of those may be confidential, and
// the panel is to be treated as holding one (kMayBeCut). The members given
// are still read first, in order, so the outcomes rank as before: an
// unreadable member fails the check even in a full list (a failed check
// hides more than a confidential panel does), and a confidential member
// ahead of it is reported as such.
MemberScan scan_members(ProcCatalog* catalog, const MemberList& members);

// Whether a panel whose scan ended so is to be treated as confidential.
inline bool hides_panel(const MemberScan& scan) {
  return scan.outcome == MemberScan::kConfidentialMember || scan.outcome == MemberScan::kMayBeCut;
}

}  // namespace concheck

#endif
