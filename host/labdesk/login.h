// The technician login: the login window (a code and a masked password), or
// the password window for a code given with --tech; and the header's words
// on who is logged in and what that technician may see.
#ifndef HOST_LABDESK_LOGIN_H
#define HOST_LABDESK_LOGIN_H

#include <optional>
#include <string>
#include <string_view>

#include "host/labdesk/library_loader.h"
#include "host/labdesk/session.h"

namespace labdesk {

struct LoggedIn {
  Technician technician;
  bool without_password = false;  // the technician has no password set
};

// Asks until a technician of the file logs in: Enter on the code of one
// without a password lets them in, else the password is asked and the store
// checks it (failures of one code in a row throttle that code's checks).
// With `fixed_code` (--tech, 4 characters) the code stands and only the
// password is asked. None when the operator leaves (F10, Escape) or the
// input ends.
std::optional<LoggedIn> ask_login(Session& session, const std::optional<std::string>& fixed_code);

// The message line's words after a login without a password.
std::string no_password_notice(const Technician& technician);

// "BKL2 Benjamin K. Lee: confidential hidden", "No technician: sees all
// procedures": the name from the technician file, the right as the
// confidentiality module establishes it for the patient sample lookup (no
// site, the file open). A long name is cut so that the right always shows
// whole in the header. `code` has 4 characters, blanks for none.
std::string technician_summary(Session& session, const LookupFunctions& functions,
                               std::string_view code);

}  // namespace labdesk

#endif
