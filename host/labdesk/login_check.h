// Deciding one login: whether the code needs a password, and the store's
// verdict on one, which never tells a wrong code from a wrong password.
#ifndef HOST_LABDESK_LOGIN_CHECK_H
#define HOST_LABDESK_LOGIN_CHECK_H

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "labhost/configured_store.h"

namespace labdesk {

// What a code asks of the person logging in: kNoPassword (a technician of
// the file without one: the code is enough) or kPassword (every other code,
// known or not).
using host::store::PasswordNeed;

enum class LoginVerdict {
  kLoggedIn,
  kRefused,    // unknown code or wrong password: one verdict for both
  kThrottled,  // too many failures of this code in a row; nothing was checked
  kFailed,     // the store could not be read or the attempt not counted: refused
};

struct LoginAnswer {
  explicit LoginAnswer(LoginVerdict answered, std::int64_t wait = 0, std::string reason = {})
      : verdict(answered), wait_seconds(wait), failure(std::move(reason)) {}

  LoginVerdict verdict = LoginVerdict::kFailed;
  std::int64_t wait_seconds = 0;  // kThrottled: until the code may be tried again
  std::string failure;            // kFailed: the store's reason
};

// Read from the configured store. Throws.
PasswordNeed password_need(std::string_view code);

// A login with a password, checked by the store and counted against the
// code's throttle; store failures refuse it rather than let anyone in.
LoginAnswer check_password_login(std::string_view code, std::string_view password);

// The texts a refusal shows, the same on the login window and on standard
// error: " Unknown code or wrong password ", " Too many failures for this
// code: try again in 4 s " (within the login window's frame).
std::string login_refusal_text(const LoginAnswer& answer);

}  // namespace labdesk

#endif
