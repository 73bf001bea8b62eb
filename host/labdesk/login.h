// The technician login: a code from the command line or asked for in a
// window, checked against the technician file, and the header's words on
// what that technician may see.
#ifndef HOST_LABDESK_LOGIN_H
#define HOST_LABDESK_LOGIN_H

#include <optional>
#include <string>
#include <string_view>

#include "host/labdesk/library_loader.h"
#include "host/labdesk/session.h"

namespace labdesk {

// Asks until the code of a technician in the file is given; none when the
// operator leaves (F10, Escape) or the input ends. The code is 4 characters.
std::optional<std::string> ask_technician(Session& session);

// "BKL2 Benjamin K. Lee: confidential hidden": the name from the technician
// file, the right as the confidentiality module establishes it for the
// patient sample lookup. `code` has 4 characters.
std::string technician_summary(Session& session, const LookupFunctions& functions,
                               std::string_view code);

}  // namespace labdesk

#endif
