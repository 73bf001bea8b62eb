// Argon2id through libsodium, in liblabhost_sodium.so (password_module.h),
// loaded on the first hash or check.
#include "host/credentials/password_hash.h"

#include <array>
#include <charconv>

#include "host/credentials/password_module.h"
#include "host/store/store_error.h"
#include "host/store/store_module.h"
#include "host/store/store_reports.h"

namespace host::store {
namespace {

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

// A setting's parts: "$argon2id$v=19$m=M,t=T,p=1$SALT".
struct HashSetting {
  unsigned long long memory_kib = 0;
  unsigned long long passes = 0;
  std::string_view salt;
};

// Reads the number at the start of `text` and what follows it; false when
// there is none or it is not followed by `after`.
bool read_number(std::string_view& text, unsigned long long& value, std::string_view after) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data()) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  if (!text.starts_with(after)) return false;
  text.remove_prefix(after.size());
  return true;
}

std::optional<HashSetting> parse_setting(std::string_view setting) {
  constexpr std::string_view kStart = "$argon2id$v=19$m=";
  if (!setting.starts_with(kStart)) return std::nullopt;
  setting.remove_prefix(kStart.size());
  HashSetting parsed;
  if (!read_number(setting, parsed.memory_kib, ",t=") ||
      !read_number(setting, parsed.passes, ",p=1$") || setting.empty() ||
      setting.find('$') != std::string_view::npos) {
    return std::nullopt;
  }
  parsed.salt = setting;
  return parsed;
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

std::optional<std::string> hash_with_setting(std::string_view password, std::string_view setting) {
  const std::optional<HashSetting> parsed = parse_setting(setting);
  const LabhostSodiumFunctions* sodium = parsed ? password_functions() : nullptr;
  if (sodium == nullptr) return std::nullopt;
  std::array<unsigned char, LABHOST_PASSWORD_SALT_BYTES> salt{};
  if (sodium->from_base64(salt.data(), salt.size(), parsed->salt.data(), parsed->salt.size()) !=
      static_cast<long>(salt.size())) {
    return std::nullopt;
  }
  char hash[LABHOST_PASSWORD_HASH_CAPACITY];
  if (sodium->hash_salted(hash, password.data(), password.size(), parsed->passes,
                          parsed->memory_kib, salt.data()) == 0) {
    return std::nullopt;
  }
  return std::string(hash);
}

std::string fake_salt(std::string_view secret, std::string_view code) {
  const LabhostSodiumFunctions* sodium = password_functions();
  if (sodium == nullptr) throw StoreError("libsodium cannot be used");
  std::string data(secret);
  data.append(code);
  std::array<unsigned char, LABHOST_SHA256_BYTES> digest{};
  sodium->sha256(digest.data(), reinterpret_cast<const unsigned char*>(data.data()), data.size());
  char text[LABHOST_PASSWORD_HASH_CAPACITY];
  sodium->to_base64(text, sizeof text, digest.data(), LABHOST_PASSWORD_SALT_BYTES);
  return text;
}

bool same_text(std::string_view a, std::string_view b) {
  const LabhostSodiumFunctions* sodium = password_functions();
  if (sodium == nullptr) throw StoreError("libsodium cannot be used");
  // The lengths are no secret: every candidate and hash has one shape.
  return a.size() == b.size() && sodium->same(a.data(), b.data(), a.size()) != 0;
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
