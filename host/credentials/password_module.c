/* liblabhost_sodium.so: Argon2id through libsodium's crypto_pwhash_str and
 * crypto_pwhash_str_verify; nothing of the hashing is our own. */
#include <sodium.h>

#include "host/credentials/password_module.h"

_Static_assert(LABHOST_PASSWORD_HASH_CAPACITY == crypto_pwhash_STRBYTES,
               "a hash's room is libsodium's");

/* sodium_init is safe to call again and from several threads; 1 means it
 * had been done. */
static int sodium_ready(void) {
  return sodium_init() >= 0;
}

static int make_hash(char* hash, const char* password, size_t size, int minimum) {
  return sodium_ready() &&
         crypto_pwhash_str(
             hash, password, size,
             minimum ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
             minimum ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) == 0;
}

static int check_hash(const char* hash, const char* password, size_t size) {
  return sodium_ready() && crypto_pwhash_str_verify(hash, password, size) == 0;
}

static const LabhostSodiumFunctions kSodium = {LABHOST_SODIUM_MODULE_LAYOUT, make_hash, check_hash};

__attribute__((visibility("default"))) const LabhostSodiumFunctions* labhost_sodium_functions(void);

const LabhostSodiumFunctions* labhost_sodium_functions(void) {
  return &kSodium;
}
