// A URI's password kept out of every text that leaves the PostgreSQL
// backend: the URI as messages show it, and libpq's and the server's
// reasons, which may quote the URI or a part of it. Reads a URI as libpq
// does; no connection is needed.
#ifndef HOST_STORE_POSTGRESQL_URI_REDACTION_H
#define HOST_STORE_POSTGRESQL_URI_REDACTION_H

#include <string>
#include <string_view>

#include "labhost/store_export.h"

namespace host::store::postgresql {

// `uri` as errors show it: the password of its user part (user:PASSWORD@)
// and every password= and sslpassword= of its query (the keyword
// percent-encoded too) left out, and a query item that is not KEY=VALUE
// (libpq refuses it; it may be a piece of a password holding a raw "&"),
// everything else kept so that the server is recognisable. A user part
// that libpq and a reader could take apart differently (see unclear_uri())
// is left out whole. Not a postgresql:// or postgres:// URI: as it is.
LABHOST_STORE_API std::string uri_without_password(std::string_view uri);

// `text` as it may leave the backend: every `uri` in it as
// uri_without_password() shows it, and each secret of `uri` (a password as
// written, and as libpq reads it, percent-decoded; a query item that is
// not KEY=VALUE) left out where libpq quotes it ("SECRET", as its reasons
// quote a token it cannot decode) and, when longer than a few letters,
// wherever it stands. A short one is not looked for unquoted: taking it out
// of the words around would tell where, and so what, it is.
LABHOST_STORE_API std::string without_password(std::string_view text, std::string_view uri);

// "" for a URI libpq and uri_without_password() read alike; else why not:
// a user part holding a "?" (libpq reads it as the user's or the
// password's, a reader as the query's start) or an "@" after the first
// (libpq ends the password at the first and takes the rest for a host).
// The backend refuses such a URI before libpq sees it.
LABHOST_STORE_API std::string unclear_uri(std::string_view uri);

}  // namespace host::store::postgresql

#endif
