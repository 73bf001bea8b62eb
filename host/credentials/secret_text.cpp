// Filling and wiping a secret's buffer (explicit_bzero: the wipe is not
// optimised away).
#include "labhost/secret_text.h"

#include <string.h>

namespace host::store {

bool SecretText::append(char ch) {
  if (size_ == kCapacity) return false;
  bytes_[size_++] = ch;
  return true;
}

void SecretText::clear() {
  explicit_bzero(bytes_.data(), bytes_.size());
  size_ = 0;
}

}  // namespace host::store
