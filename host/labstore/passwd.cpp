// Setting a password: the technician is checked first, then the password is
// read into wiped buffers, hashed, and only the hash is written.
#include "host/labstore/passwd.h"

#include <sodium.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

#include "host/store/open_connection.h"
#include "host/store/postgresql/pg_text.h"
#include "host/store/records/technician_passwords.h"
#include "host/text/visible_text.h"
#include "labhost/password_input.h"

namespace labstore {
namespace {

constexpr int kRefused = 2;
constexpr int kFailed = 1;

int refuse(const std::string& message) {
  std::fprintf(stderr, "labstore: %s\n", host::text::visible_text(message).c_str());
  return kRefused;
}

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
  if (host::store::ask_on_terminal(STDIN_FILENO, prompt.c_str(), password) !=
          host::store::LineRead::kLine ||
      host::store::ask_on_terminal(STDIN_FILENO, "The same again: ", again) !=
          host::store::LineRead::kLine) {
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

host::store::HashCost hash_cost() {
  const char* knob = std::getenv(kTestCostVariable);
  if (knob == nullptr || std::string_view(knob) != "1") return host::store::HashCost::kInteractive;
  std::fprintf(stderr,
               "labstore: %s=1: hashing at libsodium's minimum cost, which is for tests only\n",
               kTestCostVariable);
  return host::store::HashCost::kTestMinimum;
}

int set_password(const std::string& path, std::string_view code) {
  // A URI is shown without its password.
  const std::string shown = host::store::is_postgresql_uri(path)
                                ? host::store::postgresql::uri_without_password(path)
                                : path;
  std::unique_ptr<host::store::Connection> database;
  try {
    database = host::store::open_connection(path);
    if (!host::store::technician_password(*database, code).found) {
      return refuse(shown + ": no technician has the code \"" + std::string(code) +
                    "\"; nothing was changed");
    }
  } catch (const std::exception& failure) {
    return refuse(failure.what());
  }

  host::store::SecretText password;
  if (const std::string problem = read_new_password(code, password); !problem.empty()) {
    return refuse(problem);
  }
  std::optional<std::string> hash;
  if (!password.empty()) {
    if (const std::string problem = host::store::password_problem(password.view());
        !problem.empty()) {
      return refuse(problem + "; nothing was changed");
    }
    hash = host::store::hash_password(password.view(), hash_cost());
    password.clear();
    if (!hash) {
      std::fprintf(stderr, "labstore: cannot hash the password (out of memory?)\n");
      return kFailed;
    }
  }
  try {
    host::store::store_password_hash(*database, code, hash);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "labstore: %s\n", host::text::visible_text(failure.what()).c_str());
    return kFailed;
  }
  const std::string done =
      shown + ": password of " + std::string(code) + (hash ? " set" : " cleared (none)");
  std::printf("%s\n", host::text::visible_text(done).c_str());
  return 0;
}

}  // namespace labstore
