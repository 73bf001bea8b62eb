// The texts the PostgreSQL backend rewrites before they reach libpq or an
// error message: no connection to a server is needed for either. A URI's
// password is kept out of both by uri_redaction.h.
#ifndef HOST_STORE_POSTGRESQL_PG_TEXT_H
#define HOST_STORE_POSTGRESQL_PG_TEXT_H

#include <string>
#include <string_view>

#include "labhost/store_export.h"

namespace host::store::postgresql {

// `sql` with the store's placeholders `?N` written as PostgreSQL's `$N`.
// Quoted literals, quoted identifiers and comments are left as they are, and
// so is a `?` without a number (an operator of PostgreSQL's own).
LABHOST_STORE_API std::string numbered_parameters(std::string_view sql);

// libpq's or the server's message as one line of a report: its lines
// trimmed and joined by a space, a line repeated (libpq appends a lost
// connection's reason again to what it said) left out; "no reason given"
// for none. `message` may be null.
LABHOST_STORE_API std::string one_line_reason(const char* message);

}  // namespace host::store::postgresql

#endif
