// --tech and --password-stdin, decided before the lookup runs.
#include "host/labdesk/scripted_login.h"

#include <unistd.h>

#include <exception>

#include "host/labdesk/login_check.h"
#include "host/labdesk/no_technician.h"
#include "labhost/password_input.h"

namespace labdesk {
namespace {

// The refusal as a line of standard error: the window's text without its
// padding blanks.
std::string refusal_line(const LoginAnswer& answer) {
  std::string text = login_refusal_text(answer);
  // The erase calls also hold for a text of blanks alone: npos as the count clears it, and npos +
  // 1 wraps to 0 on the emptied string.
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  if (!answer.failure.empty()) text += ": " + answer.failure;
  return text;
}

// The password's line; "" when it was read, else why not.
std::string read_password(host::store::SecretText& password) {
  switch (host::store::read_secret_line(STDIN_FILENO, password)) {
    case host::store::LineRead::kLine:
      return "";
    case host::store::LineRead::kNothing:
      return "--password-stdin: standard input holds no line";
    case host::store::LineRead::kTooLong:
      return "--password-stdin: the line is too long for a password";
    case host::store::LineRead::kFailed:
      return "--password-stdin: cannot read standard input";
  }
  return "";
}

}  // namespace

std::string scripted_login(const Options& options) {
  const std::string& code = *options.tech;
  if (code.find_first_not_of(' ') == std::string::npos) return no_technician_refusal();
  PasswordNeed need = PasswordNeed::kPassword;
  try {
    need = password_need(code);
  } catch (const std::exception& failure) {
    return refusal_line(LoginAnswer(LoginVerdict::kFailed, 0, failure.what()));
  }
  if (need == PasswordNeed::kNoPassword) return "";
  // Worded alike for every code: "the technician has one" would tell a
  // code that exists.
  if (!options.password_stdin) {
    return "--tech: the login needs a password; give it on standard input with --password-stdin";
  }
  host::store::SecretText password;
  if (std::string problem = read_password(password); !problem.empty()) return problem;
  const LoginAnswer answer = check_password_login(code, password.view());
  password.clear();
  return answer.verdict == LoginVerdict::kLoggedIn ? "" : refusal_line(answer);
}

}  // namespace labdesk
