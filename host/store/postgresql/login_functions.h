// The login on a server store: two SECURITY DEFINER functions that read the
// password hashes and keep the throttle where the desk's role cannot reach
// either. login_begin(code) answers whether the code needs a password and,
// if so, the Argon2id parameters and salt to hash the candidate with (a
// stable fake for a code no technician has); login_check(code, candidate)
// counts the attempt against the code's throttle and compares the
// candidate's text with the stored one, which never leaves the server;
// any_password_set() tells whether some technician has a password, which
// decides whether "no technician" is refused.
#ifndef HOST_STORE_POSTGRESQL_LOGIN_FUNCTIONS_H
#define HOST_STORE_POSTGRESQL_LOGIN_FUNCTIONS_H

#include <string>
#include <vector>

namespace host::store::postgresql {

// CREATE OR REPLACE of each, owned by whoever runs it (the store's owner;
// the roles function gives them to the owner it names), and EXECUTE taken
// from PUBLIC: the roles function grants it to the desk.
const char* login_functions_sql();

// What labstore check compares a store's functions with.
struct LoginFunction {
  std::string name;       // "login_begin"
  std::string arguments;  // as pg_get_function_identity_arguments shows them
  std::string returns;    // the RETURNS clause
  std::string body;       // prosrc
  std::string config;     // proconfig, its entries joined by ';'
};
const std::vector<LoginFunction>& login_functions();

// The functions' signatures for GRANT and REVOKE: "public.login_begin(text), ...".
inline constexpr const char* kLoginFunctionSignatures =
    "public.login_begin(text), public.login_check(text, text), public.any_password_set()";

}  // namespace host::store::postgresql

#endif
