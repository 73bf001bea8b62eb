// liblabhost_sodium.so: Argon2id through libsodium's crypto_pwhash_str and
// crypto_pwhash_str_verify; nothing of the hashing is our own.
#include <sodium.h>

#include "host/credentials/password_module.h"

namespace {

static_assert(host::store::kPasswordHashCapacity == crypto_pwhash_STRBYTES);

bool sodium_ready() {
  // sodium_init is safe to call again and from several threads; 1 means
  // it had been done.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

bool make_hash(char* hash, const char* password, std::size_t size, bool minimum) {
  return sodium_ready() &&
         crypto_pwhash_str(
             hash, password, size,
             minimum ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
             minimum ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) == 0;
}

bool check_hash(const char* hash, const char* password, std::size_t size) {
  return sodium_ready() && crypto_pwhash_str_verify(hash, password, size) == 0;
}

constexpr host::store::PasswordFunctions kFunctions{host::store::kPasswordModuleLayout, make_hash,
                                                    check_hash};

}  // namespace

extern "C" __attribute__((visibility("default"))) const host::store::PasswordFunctions*
labhost_sodium_functions() {
  return &kFunctions;
}
