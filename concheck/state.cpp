// The confidentiality module's one state record. All of it is zero at load:
// no context set up, an empty error text.
#include "concheck/state.h"

#include <array>

namespace concheck {
namespace {

struct ConCheckState {
  uint32_t ConCheckFlags = 0;
  std::array<char, kErrorCapacity> ConCheckError{};
  std::array<unsigned char, TECHNICIAN_RECORD_SIZE> technician_record{};
  MemberList screen_members{};  // ScreenProcList's, cleared before each use
};
ConCheckState state;

}  // namespace

uint32_t& flag_word() {
  return state.ConCheckFlags;
}

std::span<char, kErrorCapacity> error_buffer() {
  return state.ConCheckError;
}

std::span<unsigned char, TECHNICIAN_RECORD_SIZE> technician_area() {
  return state.technician_record;
}

MemberList& screen_members() {
  return state.screen_members;
}

uint32_t current_flags() {
  return state.ConCheckFlags;
}

const char* GetConCheckError() {
  return state.ConCheckError.data();
}

}  // namespace concheck
