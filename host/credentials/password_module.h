/* The table of liblabhost_sodium.so, the part of the passwords that calls
 * libsodium: loaded when a password is first hashed or checked
 * (store_module.h), so that a desk or a lookup whose technicians have none
 * never maps libsodium. A C module over a C library: plain C types cross. */
#ifndef HOST_CREDENTIALS_PASSWORD_MODULE_H
#define HOST_CREDENTIALS_PASSWORD_MODULE_H

#include <stddef.h>

/* Bumped whenever the table changes; a module of another layout is refused. */
#define LABHOST_SODIUM_MODULE_LAYOUT 2
/* The file name, looked for where the store's modules lie only. */
#define LABHOST_SODIUM_MODULE_FILE "liblabhost_sodium.so"
/* The one symbol the module exports: it answers its table. */
#define LABHOST_SODIUM_MODULE_ENTRY "labhost_sodium_functions"
/* Room for a hash in the modular crypt format, its terminating NUL included
 * (libsodium's crypto_pwhash_STRBYTES). */
#define LABHOST_PASSWORD_HASH_CAPACITY 128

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
} LabhostSodiumFunctions;

#endif
