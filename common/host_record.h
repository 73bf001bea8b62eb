// Readers and writers for the host's packed little-endian records, at fixed
// byte offsets. Byte by byte through memcpy: records have no alignment.
#ifndef COMMON_HOST_RECORD_H
#define COMMON_HOST_RECORD_H

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace common {

inline uint8_t read_u8(const unsigned char* record, std::size_t offset) {
  return record[offset];
}

inline uint16_t read_u16le(const unsigned char* record, std::size_t offset) {
  return static_cast<uint16_t>(record[offset] | (record[offset + 1] << 8));
}

inline int16_t read_i16le(const unsigned char* record, std::size_t offset) {
  return static_cast<int16_t>(read_u16le(record, offset));
}

inline uint32_t read_u32le(const unsigned char* record, std::size_t offset) {
  return static_cast<uint32_t>(record[offset]) | (static_cast<uint32_t>(record[offset + 1]) << 8) |
         (static_cast<uint32_t>(record[offset + 2]) << 16) |
         (static_cast<uint32_t>(record[offset + 3]) << 24);
}

inline void write_u16le(unsigned char* record, std::size_t offset, uint16_t value) {
  record[offset] = static_cast<unsigned char>(value);
  record[offset + 1] = static_cast<unsigned char>(value >> 8);
}

inline void write_u32le(unsigned char* record, std::size_t offset, uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i)
    record[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

// A pointer field of the host process: sizeof(void*) bytes at `offset`
// (4 in a 32-bit process, 8 in a 64-bit one), in the process's own order.
// bit_cast refuses, at compile time, a Pointer of another size.
using PointerBytes = std::array<unsigned char, sizeof(void*)>;

template <typename Pointer>
Pointer read_pointer(const unsigned char* record, std::size_t offset) {
  static_assert(std::is_pointer_v<Pointer>);
  PointerBytes bytes;
  std::memcpy(bytes.data(), record + offset, bytes.size());
  return std::bit_cast<Pointer>(bytes);
}

template <typename Pointer>
void write_pointer(unsigned char* record, std::size_t offset, Pointer value) {
  static_assert(std::is_pointer_v<Pointer>);
  const auto bytes = std::bit_cast<PointerBytes>(value);
  std::memcpy(record + offset, bytes.data(), bytes.size());
}

}  // namespace common

#endif
