// The module's state, shared by its files: the flag word, the error text,
// the technician record area and ScreenProcList's member list. It lives in
// one record in state.cpp; these are the ways to reach it.
#ifndef CONCHECK_STATE_H
#define CONCHECK_STATE_H

#include <cstddef>
#include <cstdint>
#include <span>

#include "concheck/concheck.h"
#include "concheck/panel_members.h"
#include "hostapi/record_manager.h"

namespace concheck {

inline constexpr std::size_t kErrorCapacity = 100;  // ConCheckError, terminator included

uint32_t& flag_word();
std::span<char, kErrorCapacity> error_buffer();
// Static rather than on the stack: in the file-opened-here mode the record
// manager keeps pointing at it after the call.
std::span<unsigned char, TECHNICIAN_RECORD_SIZE> technician_area();
MemberList& screen_members();

inline bool initialised() {
  return (flag_word() & ConCheckInitialised) != 0;
}
inline bool sees_everything() {
  const uint32_t flags = flag_word();
  return (flags & ConCheckSeeAll) != 0 ||
         ((flags & ConCheckByTechnician) != 0 && (flags & ConCheckTechRight) != 0);
}
inline bool tracing() {
  return (flag_word() & ConCheckTrace) != 0;
}

}  // namespace concheck

#endif
