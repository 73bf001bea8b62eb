// The roles function runs in one transaction: its grants stand whole or not at all.
#include "host/store/postgresql/pg_store_roles.h"

#include "host/store/postgresql/pg_session.h"
#include "host/store/postgresql/roles.h"
#include "host/store/postgresql/uri_redaction.h"
#include "host/store/store_error.h"

namespace host::store::postgresql {

// Failures come back as text: the inner catch rolls back while the session still exists and
// rethrows, then the outer one turns a StoreError into the returned reason. An exception of
// another type is rolled back too, but reaches the caller.
std::string set_up_store_roles(const std::string& uri, const std::string& owner,
                               const std::string& desk) {
  try {
    PgSession session(uri);
    try {
      session.exec("BEGIN");
      session.exec(roles_function_sql());
      session.rows(kSetUpRolesCall, {owner, desk});
      session.exec("COMMIT");
    } catch (...) {
      session.roll_back_if_open();
      throw;
    }
  } catch (const StoreError& error) {
    const std::string message = error.what();
    const std::string shown = uri_without_password(uri);
    // A message that already opens with the redacted URI is not given it twice.
    return (message.starts_with(shown) ? message : shown + ": " + message) +
           "; nothing was changed";
  }
  return "";
}

}  // namespace host::store::postgresql
