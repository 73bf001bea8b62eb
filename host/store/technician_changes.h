// The technicians as labstore tech lists and changes them: the passwds rows
// but their password, which labstore passwd alone sets.
#ifndef HOST_STORE_TECHNICIAN_CHANGES_H
#define HOST_STORE_TECHNICIAN_CHANGES_H

#include <cstdint>
#include <optional>
#include <string>

namespace host::store {

struct TechnicianEntry {
  std::string code;  // 4 characters
  std::string name;  // as stored, UTF-8
  std::uint32_t flags = 0;
  bool confidential_right = false;  // the flag word's bit 0x20000000
  bool has_password = false;
};

struct TechnicianChange {
  enum class Kind { kAdd, kSet, kRemove };
  Kind kind = Kind::kAdd;
  std::string code;  // as technician_code() (labhost/technician_code.h) makes it
  // What add stores (none: an empty name, flags 0) or set changes (none:
  // as it is). `confidential` then sets or clears the right's bit in the
  // flag word (0x20000000), over `flags` when both are given.
  std::optional<std::string> name;
  std::optional<std::uint32_t> flags;
  std::optional<bool> confidential;
};

}  // namespace host::store

#endif
