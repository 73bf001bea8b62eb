/* The table of liblabhost_sodium.so, the part of the passwords that calls
 * libsodium: loaded when a password is first hashed or checked
 * (store_module.h), so that a desk or a lookup whose technicians have none
 * never maps libsodium. A C module over a C library: plain C types cross. */
#ifndef HOST_CREDENTIALS_PASSWORD_MODULE_H
#define HOST_CREDENTIALS_PASSWORD_MODULE_H

#include <stddef.h>

/* Bumped whenever the table changes; a module of another layout is refused. */
#define LABHOST_SODIUM_MODULE_LAYOUT 3
/* The file name, looked for where the store's modules lie only. */
#define LABHOST_SODIUM_MODULE_FILE "liblabhost_sodium.so"
/* The one symbol the module exports: it answers its table. */
#define LABHOST_SODIUM_MODULE_ENTRY "labhost_sodium_functions"
/* Room for a hash in the modular crypt format, its terminating NUL included
 * (libsodium's crypto_pwhash_STRBYTES). */
#define LABHOST_PASSWORD_HASH_CAPACITY 128
/* An Argon2id salt's bytes (crypto_pwhash_SALTBYTES) and a SHA-256 digest's. */
#define LABHOST_PASSWORD_SALT_BYTES 16
#define LABHOST_SHA256_BYTES 32

typedef struct LabhostSodiumFunctions {
  int layout; /* LABHOST_SODIUM_MODULE_LAYOUT, read before anything else */
  /* An Argon2id hash of `size` bytes of `password` with a random salt, at
   * libsodium's interactive cost or (`minimum` non-zero) its least, written
   * to `hash` (LABHOST_PASSWORD_HASH_CAPACITY bytes). 0 when none could be
   * made, else 1. */
  int (*hash)(char* hash, const char* password, size_t size, int minimum);
  /* 1 when `password` is the one `hash` (NUL-ended) was made from, compared
   * in constant time, else 0. */
  int (*verify)(const char* hash, const char* password, size_t size);
  /* The Argon2id hash of `size` bytes of `password` with `passes` passes over
   * `memory_kib` KiB and the LABHOST_PASSWORD_SALT_BYTES of `salt`, written
   * to `hash` as crypto_pwhash_str writes its own, so that it equals a
   * stored hash made with the same parameters, salt and password. 0 when
   * libsodium refuses the parameters or cannot make it, else 1. */
  int (*hash_salted)(char* hash, const char* password, size_t size, unsigned long long passes,
                     unsigned long long memory_kib, const unsigned char* salt);
  /* `size` bytes of `bytes` in base64 as the modular crypt format writes
   * them (the original alphabet, no padding), NUL-ended into `text` of
   * `capacity` bytes. 0 when it does not fit, else 1. */
  int (*to_base64)(char* text, size_t capacity, const unsigned char* bytes, size_t size);
  /* Such base64 of `size` characters back into at most `capacity` bytes;
   * how many, or -1 for a text that is not such base64 or does not fit. */
  long (*from_base64)(unsigned char* bytes, size_t capacity, const char* text, size_t size);
  /* SHA-256 of `size` bytes of `data` into `digest` (LABHOST_SHA256_BYTES). */
  void (*sha256)(unsigned char* digest, const unsigned char* data, size_t size);
  /* 1 when `size` bytes of `a` and `b` are the same, compared in a time that
   * does not depend on where they differ, else 0. */
  int (*same)(const void* a, const void* b, size_t size);
} LabhostSodiumFunctions;

#endif
