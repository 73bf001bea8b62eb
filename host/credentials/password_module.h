// The functions of liblabhost_sodium.so, the part of the passwords that
// calls libsodium: loaded when a password is first hashed or checked
// (store_module.h), so that a desk or a lookup whose technicians have none
// never maps libsodium.
#ifndef HOST_CREDENTIALS_PASSWORD_MODULE_H
#define HOST_CREDENTIALS_PASSWORD_MODULE_H

#include <cstddef>

namespace host::store {

// Bumped whenever PasswordFunctions changes; a module of another layout is refused.
inline constexpr int kPasswordModuleLayout = 1;
inline constexpr char kPasswordModuleFile[] = "liblabhost_sodium.so";
inline constexpr char kPasswordModuleEntry[] = "labhost_sodium_functions";
// Room for a hash in the modular crypt format, its terminating NUL included
// (libsodium's crypto_pwhash_STRBYTES).
inline constexpr std::size_t kPasswordHashCapacity = 128;

struct PasswordFunctions {
  int layout;  // kPasswordModuleLayout
  // An Argon2id hash of `size` bytes of `password` with a random salt, at
  // libsodium's interactive cost or (`minimum`) its least, written to
  // `hash` (kPasswordHashCapacity bytes). False when none could be made.
  bool (*hash)(char* hash, const char* password, std::size_t size, bool minimum);
  // Whether `password` is the one `hash` (NUL-ended) was made from,
  // compared in constant time.
  bool (*verify)(const char* hash, const char* password, std::size_t size);
};

}  // namespace host::store

#endif
