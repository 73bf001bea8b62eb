// A login attempt as the store answers it.
#include "host/labdesk/login_check.h"

#include <exception>

#include "host/labdesk/host_messages.h"

namespace labdesk {

// Puts login questions to the configured store and turns its outcomes into values and texts the
// login window can show. password_need lets the store's exceptions through, so its caller must
// catch them, while check_password_login turns them into a kFailed answer that login_refusal_text
// can word.
PasswordNeed password_need(std::string_view code) {
  return host::store::technician_password_need(code);
}

LoginAnswer check_password_login(std::string_view code, std::string_view password) {
  try {
    const host::store::PasswordCheck checked =
        host::store::check_technician_password(code, password);
    switch (checked.verdict) {
      case host::store::PasswordVerdict::kLoggedIn:
        return LoginAnswer(LoginVerdict::kLoggedIn);
      case host::store::PasswordVerdict::kThrottled:
        return LoginAnswer(LoginVerdict::kThrottled, checked.wait_seconds);
      case host::store::PasswordVerdict::kRefused:
        break;
    }
    // Reached through the kRefused break and also by a verdict outside the listed ones, so an
    // unexpected value refuses the login.
    return LoginAnswer(LoginVerdict::kRefused);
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
    case LoginVerdict::kThrottled:
      return " Too many failures for this code: try again in " +
             std::to_string(answer.wait_seconds) + " s ";
    case LoginVerdict::kFailed:
      // The store's reason in answer.failure is left out of this text.
      return " The login could not be checked ";
  }
  return "";
}

}  // namespace labdesk
