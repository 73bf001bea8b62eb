// Where a store checks a technician's password, in two steps: begin tells
// whether a code needs a password and, if so, the Argon2id parameters and
// salt to hash the candidate with; check counts the attempt against the
// code's throttle and compares the candidate with the stored hash. On a
// server both are the store's functions (postgresql/login_functions.h), so
// the hashes and the throttle stay out of the desk role's reach; on a file
// the same steps run in this process over its tables.
#ifndef HOST_STORE_RECORDS_TECHNICIAN_LOGIN_H
#define HOST_STORE_RECORDS_TECHNICIAN_LOGIN_H

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "host/store/connection.h"
#include "labhost/store_export.h"

namespace host::store {

struct LoginStart {
  bool needs_password = true;
  // "$argon2id$v=19$m=65536,t=2,p=1$SALT": a stored hash without its digest,
  // or for a code no technician has the store's usual cost and a salt of
  // the store's secret. Empty when no password is needed.
  std::string setting;
};

enum class LoginVerdict { kLoggedIn, kRefused, kThrottled };

struct LoginAnswer {
  LoginVerdict verdict = LoginVerdict::kRefused;
  // kThrottled: how long until the code's next check; kRefused: the wait
  // this failure set (0 while failures are still free).
  std::int64_t wait_seconds = 0;
};

// What a file's login needs of the password library (host/credentials),
// which the store does not link: the caller hands it over.
struct LoginCrypto {
  // A stable salt for a code no technician has (fake_salt()).
  std::function<std::string(std::string_view secret, std::string_view code)> fake_salt;
  // A comparison in a time that does not tell where two texts differ.
  std::function<bool(std::string_view a, std::string_view b)> same_text;
};

// `code` has 4 characters (technician_code()). Both throw StoreError.
LABHOST_STORE_API LoginStart begin_login(Connection& database, std::string_view code,
                                         const LoginCrypto& crypto);
// Attempts at once on one code take turns: each waits for the one before to
// be counted. `candidate` is the hash of the password typed, made with the
// setting begin_login gave.
LABHOST_STORE_API LoginAnswer check_login(Connection& database, std::string_view code,
                                          std::string_view candidate, const LoginCrypto& crypto);

}  // namespace host::store

#endif
