// Technicians' passwords as salted, slow hashes: libsodium's Argon2id in the
// modular crypt format ("$argon2id$v=19$m=...,t=...,p=1$salt$hash"), the
// only form a password is ever kept in.
#ifndef HOST_CREDENTIALS_PASSWORD_HASH_H
#define HOST_CREDENTIALS_PASSWORD_HASH_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace host::store {

enum class HashCost {
  // libsodium's INTERACTIVE limits (2 passes over 64 MiB): a login waits a
  // fraction of a second, a guesser as long for every guess.
  kInteractive,
  // libsodium's minimum (1 pass over 8 KiB): for tests only, whose hashes
  // must be cheap under memcheck. Never for a real password.
  kTestMinimum,
};

inline constexpr std::string_view kPasswordHashPrefix = "$argon2id$";
// What the desk's password field takes.
inline constexpr std::size_t kMaximumPasswordLength = 32;

// A new hash of `password` with a random salt; none when libsodium cannot
// make one (it could not start, or had no memory).
std::optional<std::string> hash_password(std::string_view password, HashCost cost);

// Whether `password` is the one `hash` was made from, checked at the cost
// the hash names and compared in constant time. False for a text that is
// not such a hash.
bool password_matches(const std::string& hash, std::string_view password);

// The candidate a login sends to be compared with the stored hash: the
// hash of `password` with the parameters and salt of `setting`, a stored
// hash without its digest ("$argon2id$v=19$m=65536,t=2,p=1$SALT"), in the
// very text crypto_pwhash_str writes, so it equals the stored hash exactly
// when the password is right. None when `setting` is no such text or
// libsodium cannot make it.
std::optional<std::string> hash_with_setting(std::string_view password, std::string_view setting);

// The parameters of a hash made at the interactive cost, without a salt:
// what a login hashes with when a store has no hash to take its cost from.
inline constexpr std::string_view kInteractiveHashCost = "$argon2id$v=19$m=65536,t=2,p=1";

// A salt for a code no technician has, the same for that code at every
// call: the first 16 bytes of SHA-256 over `secret` then `code`, in the
// modular crypt format's base64.
std::string fake_salt(std::string_view secret, std::string_view code);

// Whether `a` and `b` are the same text, in a time that does not depend on
// where they differ.
bool same_text(std::string_view a, std::string_view b);

// "" when the desk can take `password` (1 to kMaximumPasswordLength
// printable ASCII characters), else why not. Names no character of it.
std::string password_problem(std::string_view password);

}  // namespace host::store

#endif
