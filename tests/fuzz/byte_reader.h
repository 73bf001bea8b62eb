// Takes a fuzz input apart from the front: numbers, choices and byte runs.
// An exhausted input reads as zeros, so every input is a complete case.
#ifndef TESTS_FUZZ_BYTE_READER_H
#define TESTS_FUZZ_BYTE_READER_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

class ByteReader {
 public:
  ByteReader(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return at_ >= size_; }
  std::size_t remaining() const { return size_ - at_; }

  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint16_t u16() { return static_cast<uint16_t>(byte() | (byte() << 8)); }
  uint32_t u32() { return static_cast<uint32_t>(u16()) | (static_cast<uint32_t>(u16()) << 16); }
  bool flag() { return (byte() & 1) != 0; }
  // A value from 0 to `bound` inclusive.
  uint32_t below_or(uint32_t bound) {
    const uint32_t raw = bound < 0x100 ? byte() : bound < 0x10000 ? u16() : u32();
    return bound == UINT32_MAX ? raw : raw % (bound + 1);
  }
  // Up to `count` bytes as they stand (fewer when the input runs out).
  std::string bytes(std::size_t count) {
    const std::size_t taken = count < remaining() ? count : remaining();
    std::string text(reinterpret_cast<const char*>(data_ + at_), taken);
    at_ += taken;
    return text;
  }
  std::string rest() { return bytes(remaining()); }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace fuzz

#endif
