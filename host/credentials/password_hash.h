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

// For a code that has no hash: spends as long as password_matches would, so
// the time of a refusal does not tell why. `like` is a hash of the same
// file, whose cost is the file's (its answer is not used); without one, a
// hash of the default cost.
void match_nothing(std::string_view password, const std::optional<std::string>& like);

// "" when the desk can take `password` (1 to kMaximumPasswordLength
// printable ASCII characters), else why not. Names no character of it.
std::string password_problem(std::string_view password);

}  // namespace host::store

#endif
