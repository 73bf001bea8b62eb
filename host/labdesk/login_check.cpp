// A login attempt in its order: the lock first (counting the attempt), then
// the hash; store failures refuse the login rather than let anyone in.
#include "host/labdesk/login_check.h"

#include <exception>

#include "host/labdesk/host_messages.h"

namespace labdesk {
namespace {

// Turns a code and a password into a LoginAnswer by joining the context's lockout record with the
// store's password check. A caller asks password_need first, then takes the password path, which
// counts the attempt before the hash is checked, or the open path, which only looks at the lock.
// Exceptions become kFailed in both check functions, while password_need lets them through to its
// caller.
LoginAnswer locked(LoginLockout& lockout) {
  return LoginAnswer(LoginVerdict::kLocked, lockout.locked_for());
}

}  // namespace

PasswordNeed password_need(std::string_view code) {
  return host::store::technician_password_need(code);
}

LoginAnswer check_password_login(LoginLockout& lockout, std::string_view code,
                                 std::string_view password) {
  try {
    if (!lockout.begin_attempt()) return locked(lockout);
    if (host::store::technician_password_matches(code, password)) {
      lockout.succeeded();
      return LoginAnswer(LoginVerdict::kLoggedIn);
    }
    // begin_attempt has already counted this attempt as failed, so the wrong password that reaches
    // the limit finds its own lock here: the third one is answered as kLocked with about 30 s, the
    // first two as kRefused.
    const std::int64_t lock = lockout.locked_for();
    return lock > 0 ? LoginAnswer(LoginVerdict::kLocked, lock)
                    : LoginAnswer(LoginVerdict::kRefused);
  } catch (const std::exception& failure) {
    return LoginAnswer(LoginVerdict::kFailed, 0, failure.what());
  }
}

LoginAnswer check_open_login(LoginLockout& lockout) {
  try {
    if (lockout.locked_for() > 0) return locked(lockout);
    return LoginAnswer(LoginVerdict::kLoggedIn);
  } catch (const std::exception& failure) {
    return LoginAnswer(LoginVerdict::kFailed, 0, failure.what());
  }
}

std::string login_refusal_text(const LoginAnswer& answer) {
  switch (answer.verdict) {
    case LoginVerdict::kLoggedIn:
      return "";
    case LoginVerdict::kRefused:
      return std::string(host_message(HostMessage::kLoginRefused));
    case LoginVerdict::kLocked:
      return " Too many failed logins: locked for " + std::to_string(answer.locked_seconds) + " s ";
    case LoginVerdict::kFailed:
      return " The login could not be checked ";
  }
  return "";
}

}  // namespace labdesk
