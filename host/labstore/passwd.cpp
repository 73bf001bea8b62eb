// Setting a password: the technician is checked first, then the password is
// read into wiped buffers, hashed, and only the hash is written.
#include "host/labstore/passwd.h"

#include <sodium.h>
#include <unistd.h>

#include <exception>
#include <optional>

#include "host/labstore/command_output.h"
#include "host/labstore/commands.h"
#include "host/store/store_backend.h"
#include "labhost/password_input.h"
#include "labhost/technician_code.h"

namespace labstore {
namespace {

// The password as typed twice on the terminal, or as the one line of a pipe
// or file. "" when it was read, else why not.
std::string read_new_password(std::string_view code, host::store::SecretText& password) {
  if (!host::store::is_terminal(STDIN_FILENO)) {
    switch (host::store::read_secret_line(STDIN_FILENO, password)) {
      case host::store::LineRead::kLine:
        return "";
      case host::store::LineRead::kNothing:
        return "standard input holds no line (an empty line clears the password)";
      case host::store::LineRead::kTooLong:
        return "the line on standard input is too long for a password";
      case host::store::LineRead::kFailed:
        return "cannot read standard input";
    }
  }
  const std::string prompt = "New password for " + std::string(code) + " (empty: none): ";
  host::store::SecretText again;
  std::string refusal;
  if (host::store::ask_on_terminal(STDIN_FILENO, prompt.c_str(), password, refusal) !=
          host::store::LineRead::kLine ||
      host::store::ask_on_terminal(STDIN_FILENO, "The same again: ", again, refusal) !=
          host::store::LineRead::kLine) {
    password.clear();
    // Typed with the echo on, it would stand on the screen.
    if (!refusal.empty()) return refusal + ", so no password is asked; nothing was changed";
    return "no password was read";
  }
  if (password.size() != again.size() ||
      sodium_memcmp(password.view().data(), again.view().data(), password.size()) != 0) {
    password.clear();
    return "the two passwords differ; nothing was changed";
  }
  return "";
}

}  // namespace

int set_password(const std::string& database, std::string_view code,
                 host::store::HashCost hash_cost) {
  using host::store::CommandOutcome;
  using host::store::CommandResult;
  const host::store::StoreBackend& backend = host::store::backend_for(database);
  bool set = false;
  // Asked once the technician is found.
  const auto new_hash = [&](std::optional<std::string>& hash) -> CommandOutcome {
    host::store::SecretText password;
    if (const std::string problem = read_new_password(code, password); !problem.empty()) {
      return {CommandResult::kRefused, problem};
    }
    if (password.empty()) return {CommandResult::kDone, ""};
    if (const std::string problem = host::store::password_problem(password.view());
        !problem.empty()) {
      return {CommandResult::kRefused, problem + "; nothing was changed"};
    }
    hash = host::store::hash_password(password.view(), hash_cost);
    password.clear();
    if (!hash) return {CommandResult::kFailed, "cannot hash the password (out of memory?)"};
    set = true;
    return {CommandResult::kDone, ""};
  };
  CommandOutcome outcome;
  try {
    outcome = backend.set_password_hash(database, code, new_hash);
  } catch (const std::exception& failure) {
    // The backend itself out of reach: refused, as a store that cannot be opened.
    outcome = {CommandResult::kRefused, failure.what()};
  }
  if (const int status = outcome_status(outcome); status != 0) return status;
  say(stdout, backend.shown(database) + ": password of " + std::string(code) +
                  (set ? " set" : " cleared (none)"));
  return 0;
}

int passwd_command(const Arguments& arguments, host::store::HashCost hash_cost) {
  if (arguments.size() != 2) return usage_error("passwd takes a PATH or URI and a technician CODE");
  // Matched as the desk's login matches what is typed.
  const std::optional<std::string> code = host::store::technician_code(arguments[1]);
  if (!code || code->find_first_not_of(' ') == std::string::npos) {
    return usage_error("passwd: a technician CODE has 1 to 4 characters");
  }
  return set_password(std::string(arguments[0]), *code, hash_cost);
}

}  // namespace labstore
