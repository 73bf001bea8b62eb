// Argon2id through libsodium, in liblabhost_sodium.so (password_module.h),
// loaded on the first hash or check.
#include "host/credentials/password_hash.h"

#include "host/credentials/password_module.h"
#include "host/store/store_error.h"
#include "host/store/store_module.h"
#include "host/store/store_reports.h"

namespace host::store {
namespace {

// A hash of a random password nobody knows, made once at the default cost:
// checking a guess against it costs what checking a real one costs.
constexpr const char* kNobodysHash =
    "$argon2id$v=19$m=65536,t=2,p=1$BxR7EV83n8k3VaLyyrGjVA$"
    "B2QKCXKaEgd5KwkAvLc3YFeN6cSynWFB3apuxQctu34";

// The module's functions; null when it cannot be loaded, which then counts
// as libsodium failing to start (no hash made, no password matched).
const LabhostSodiumFunctions* password_functions() {
  try {
    const auto* table = static_cast<const LabhostSodiumFunctions*>(
        load_store_module(LABHOST_SODIUM_MODULE_FILE, LABHOST_SODIUM_MODULE_ENTRY));
    if (table->layout == LABHOST_SODIUM_MODULE_LAYOUT) return table;
    report_error(std::string(LABHOST_SODIUM_MODULE_FILE) + " is not the module of this store");
  } catch (const StoreError& error) {
    report_error(error.what());
  }
  return nullptr;
}

}  // namespace

std::optional<std::string> hash_password(std::string_view password, HashCost cost) {
  const LabhostSodiumFunctions* sodium = password_functions();
  char hash[LABHOST_PASSWORD_HASH_CAPACITY];
  if (sodium == nullptr || sodium->hash(hash, password.data(), password.size(),
                                        cost == HashCost::kTestMinimum ? 1 : 0) == 0) {
    return std::nullopt;
  }
  return std::string(hash);
}

bool password_matches(const std::string& hash, std::string_view password) {
  const LabhostSodiumFunctions* sodium = password_functions();
  if (sodium == nullptr || hash.size() >= LABHOST_PASSWORD_HASH_CAPACITY) return false;
  char stored[LABHOST_PASSWORD_HASH_CAPACITY] = {};
  hash.copy(stored, hash.size());
  return sodium->verify(stored, password.data(), password.size()) != 0;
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
