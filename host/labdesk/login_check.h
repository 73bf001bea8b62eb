// Deciding one login: the terminal's lock, the technician's password hash,
// and a verdict that never tells a wrong code from a wrong password.
#ifndef HOST_LABDESK_LOGIN_CHECK_H
#define HOST_LABDESK_LOGIN_CHECK_H

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "host/labdesk/login_lockout.h"
#include "labhost/configured_store.h"

namespace labdesk {

// What a code asks of the person logging in: kUnknownCode (told apart only
// where no password is at stake), kNoPassword (the code is enough) or
// kPassword.
using host::store::PasswordNeed;

enum class LoginVerdict {
  kLoggedIn,
  kRefused,  // unknown code or wrong password: one verdict for both
  kLocked,   // too many failures in a row on this terminal; nothing was checked
  kFailed,   // the store could not be read or the count not kept: refused
};

struct LoginAnswer {
  explicit LoginAnswer(LoginVerdict answered, std::int64_t locked = 0, std::string reason = {})
      : verdict(answered), locked_seconds(locked), failure(std::move(reason)) {}

  LoginVerdict verdict = LoginVerdict::kFailed;
  std::int64_t locked_seconds = 0;  // kLocked: how long the lock still holds
  std::string failure;              // kFailed: the store's reason
};

// Read from the configured store. Throws.
PasswordNeed password_need(std::string_view code);

// A login with a password: counted against the lock, checked against the
// hash (an unknown code takes as long), the count reset when it was right.
LoginAnswer check_password_login(LoginLockout& lockout, std::string_view code,
                                 std::string_view password);

// A login of a technician without a password: neither counted nor a reset
// of the count (nothing was proved), but refused while the terminal is locked.
LoginAnswer check_open_login(LoginLockout& lockout);

// The texts a refusal shows, the same on the login window and on standard
// error: " Unknown code or wrong password ", " Too many failed logins: locked
// for 30 s ".
std::string login_refusal_text(const LoginAnswer& answer);

}  // namespace labdesk

#endif
