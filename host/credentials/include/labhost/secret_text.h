// A password held in one fixed buffer that is wiped when it is cleared or
// goes: never copied and never reallocated, so no stray copy of it is left
// behind in freed memory.
#ifndef LABHOST_SECRET_TEXT_H
#define LABHOST_SECRET_TEXT_H

#include <array>
#include <cstddef>
#include <string_view>

namespace host::store {

class SecretText {
 public:
  static constexpr std::size_t kCapacity = 256;

  SecretText() = default;
  ~SecretText() { clear(); }
  SecretText(const SecretText&) = delete;
  SecretText& operator=(const SecretText&) = delete;

  // False, and nothing kept, when the buffer is full.
  bool append(char ch);
  // Wipes every byte.
  void clear();

  std::string_view view() const { return {bytes_.data(), size_}; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  std::array<char, kCapacity> bytes_{};
  std::size_t size_ = 0;
};

}  // namespace host::store

#endif
