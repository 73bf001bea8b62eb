// What the library reads of the host's wider values: a flag argument
// counts by its low byte only, and a procedure list entry holds its Procno
// in the low 16 bits, the high half being the sample store's own.
#ifndef COMMON_HOST_VALUES_H
#define COMMON_HOST_VALUES_H

#include <cstdint>

namespace common {

inline constexpr uint32_t kLowByteMask = 0xFF;
inline constexpr uint32_t kProcnoMask = 0xFFFF;

inline uint8_t low_byte(int32_t value) {
  return static_cast<uint8_t>(static_cast<uint32_t>(value) & kLowByteMask);
}

// A flag argument of the host is set when its low byte is not 0.
inline bool flag_set(int32_t flag) {
  return low_byte(flag) != 0;
}

inline uint16_t procno_of(uint32_t entry) {
  return static_cast<uint16_t>(entry & kProcnoMask);
}

}  // namespace common

#endif
