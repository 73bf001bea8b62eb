// Argon2id through libsodium's crypto_pwhash_str and crypto_pwhash_str_verify;
// nothing of the hashing is our own.
#include "host/store/password_hash.h"

#include <sodium.h>

namespace host::store {
namespace {

// A hash of a random password nobody knows, made once at the default cost:
// checking a guess against it costs what checking a real one costs.
constexpr const char* kNobodysHash =
    "$argon2id$v=19$m=65536,t=2,p=1$BxR7EV83n8k3VaLyyrGjVA$"
    "B2QKCXKaEgd5KwkAvLc3YFeN6cSynWFB3apuxQctu34";

bool sodium_ready() {
  // sodium_init is safe to call again and from several threads; 1 means
  // it had been done.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

std::optional<std::string> hash_password(std::string_view password, HashCost cost) {
  if (!sodium_ready()) return std::nullopt;
  const bool minimum = cost == HashCost::kTestMinimum;
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(
          hash, password.data(), password.size(),
          minimum ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
          minimum ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    return std::nullopt;
  }
  return std::string(hash);
}

bool password_matches(const std::string& hash, std::string_view password) {
  if (!sodium_ready() || hash.size() >= crypto_pwhash_STRBYTES) return false;
  char stored[crypto_pwhash_STRBYTES] = {};
  hash.copy(stored, hash.size());
  return crypto_pwhash_str_verify(stored, password.data(), password.size()) == 0;
}

void match_nothing(std::string_view password, const std::optional<std::string>& like) {
  password_matches(like.value_or(kNobodysHash), password);
}

std::string password_problem(std::string_view password) {
  if (password.empty()) return "the password is empty";
  if (password.size() > kMaximumPasswordLength) {
    return "the password is longer than " + std::to_string(kMaximumPasswordLength) +
           " characters, more than the desk's password field takes";
  }
  for (const char ch : password) {
    if (ch < 0x20 || ch > 0x7E) {
      return "the password holds a character the desk cannot type (it takes printable ASCII: "
             "letters, digits, blanks and punctuation)";
    }
  }
  return "";
}

}  // namespace host::store
