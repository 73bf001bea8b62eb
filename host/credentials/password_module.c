/* liblabhost_sodium.so: Argon2id through libsodium's crypto_pwhash_str,
 * crypto_pwhash_str_verify and crypto_pwhash, its base64, SHA-256 and
 * constant-time comparison; nothing of the hashing is our own. */
#include <sodium.h>
#include <stdint.h>
#include <stdio.h>

#include "host/credentials/password_module.h"

/* Wraps libsodium's password hashing, base64, SHA-256 and comparison in small static functions and
   hands them out as one constant table, kSodium, through labhost_sodium_functions. The functions
   that hash or check a password start with sodium_ready, so a library that cannot start gives 0
   instead of a hash. hash_salted builds its text from a raw digest with to_base64, while make_hash
   leaves the whole text to libsodium. Apart from libsodium's own start-up, no state is kept
   between calls. The assertions stop the build if the header's sizes drift from libsodium's. */
_Static_assert(LABHOST_PASSWORD_HASH_CAPACITY == crypto_pwhash_STRBYTES,
               "a hash's room is libsodium's");
_Static_assert(LABHOST_PASSWORD_SALT_BYTES == crypto_pwhash_SALTBYTES, "a salt is libsodium's");
_Static_assert(LABHOST_SHA256_BYTES == crypto_hash_sha256_BYTES, "a digest is SHA-256's");

/* The digest crypto_pwhash_str writes (libsodium's crypto_pwhash_STRHASHBYTES,
 * which its headers do not show). */
enum { kDigestBytes = 32 };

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

/* No cost is passed because the limits and the salt are read out of `hash` itself. A malformed
   hash therefore gives 0, the same answer as a wrong password. */
static int check_hash(const char* hash, const char* password, size_t size) {
  return sodium_ready() && crypto_pwhash_str_verify(hash, password, size) == 0;
}

static int to_base64(char* text, size_t capacity, const unsigned char* bytes, size_t size) {
  /* The length counts the NUL: 16 bytes need 22 characters and so 23 of room. It is checked first
     because sodium_bin2base64 aborts the process when the room is too small. */
  if (capacity < sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL_NO_PADDING)) {
    return 0;
  }
  sodium_bin2base64(text, capacity, bytes, size, sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
  return 1;
}

static long from_base64(unsigned char* bytes, size_t capacity, const char* text, size_t size) {
  size_t decoded = 0;
  const char* end = NULL;
  /* With `end` given, decoding stops at the first foreign character and can still return 0, so
     `end` must also have reached the end of the text. The NULL is the set of characters to skip:
     none, not even blanks. */
  if (sodium_base642bin(bytes, capacity, text, size, NULL, &decoded, &end,
                        sodium_base64_VARIANT_ORIGINAL_NO_PADDING) != 0 ||
      end != text + size) {
    return -1;
  }
  return (long)decoded;
}

/* "$argon2id$v=19$m=M,t=T,p=1$SALT$DIGEST", as libsodium's own encoder
 * writes it for crypto_pwhash_str (version 19 is Argon2 1.3, the one
 * crypto_pwhash_ALG_ARGON2ID13 computes). */
static int hash_salted(char* hash, const char* password, size_t size, unsigned long long passes,
                       unsigned long long memory_kib, const unsigned char* salt) {
  unsigned char digest[kDigestBytes];
  char salt_text[LABHOST_PASSWORD_HASH_CAPACITY];
  char digest_text[LABHOST_PASSWORD_HASH_CAPACITY];
  /* The bound keeps memory_kib * 1024 from wrapping round to a small size that would be hashed at
     the wrong cost. */
  if (!sodium_ready() || memory_kib > SIZE_MAX / 1024 ||
      crypto_pwhash(digest, sizeof digest, password, size, salt, passes,
                    (size_t)(memory_kib * 1024), crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return 0;
  }
  const int encoded = to_base64(salt_text, sizeof salt_text, salt, LABHOST_PASSWORD_SALT_BYTES) &&
                      to_base64(digest_text, sizeof digest_text, digest, sizeof digest);
  /* Wiped before `encoded` is looked at, so that both outcomes pass through it. */
  sodium_memzero(digest, sizeof digest);
  if (!encoded) return 0;
  const int written =
      snprintf(hash, LABHOST_PASSWORD_HASH_CAPACITY, "$argon2id$v=19$m=%llu,t=%llu,p=1$%s$%s",
               memory_kib, passes, salt_text, digest_text);
  /* snprintf's count leaves out the NUL, so 127 still fits and 128 means a cut text. With m=65536
     and t=2 it is 97. */
  return written > 0 && written < LABHOST_PASSWORD_HASH_CAPACITY;
}

static void sha256(unsigned char* digest, const unsigned char* data, size_t size) {
  crypto_hash_sha256(digest, data, size);
}

static int same(const void* a, const void* b, size_t size) {
  return sodium_memcmp(a, b, size) == 0;
}

/* Filled by position, so the order must follow the struct's fields. */
static const LabhostSodiumFunctions kSodium = {LABHOST_SODIUM_MODULE_LAYOUT,
                                               make_hash,
                                               check_hash,
                                               hash_salted,
                                               to_base64,
                                               from_base64,
                                               sha256,
                                               same};

__attribute__((visibility("default"))) const LabhostSodiumFunctions* labhost_sodium_functions(void);

const LabhostSodiumFunctions* labhost_sodium_functions(void) {
  return &kSodium;
}
