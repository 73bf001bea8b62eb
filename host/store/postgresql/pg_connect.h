// Connecting to a PostgreSQL server, the one way every connection of the
// store and labstore is made: the same timeouts, keepalives and encoding.
#ifndef HOST_STORE_POSTGRESQL_PG_CONNECT_H
#define HOST_STORE_POSTGRESQL_PG_CONNECT_H

#include <string>

#include "labhost/store_export.h"

struct pg_conn;

namespace host::store::postgresql {

// How long a connect may take, and how soon a server that stopped answering
// without closing the connection is given up on.
inline constexpr int kConnectTimeoutSeconds = 10;
inline constexpr int kKeepaliveIdleSeconds = 10;
inline constexpr int kKeepaliveIntervalSeconds = 5;
inline constexpr int kKeepaliveCount = 3;

// A connection to `uri`, whose own settings win over the timeouts above and
// the application name "labstore"; its client encoding UTF8, and the
// server's notices not printed (libpq would write them on the terminal the
// desk draws on). The caller PQfinish()es it. Throws StoreError
// "<shown_name>: cannot connect: <reason>", never naming the password: a
// URI libpq would read otherwise than its reader (unclear_uri()) is refused
// before libpq sees it, and libpq's reason is cleaned (without_password()).
LABHOST_STORE_API pg_conn* pg_connect(const std::string& uri, const std::string& shown_name);

}  // namespace host::store::postgresql

#endif
