// The encoding a server database must have to hold a store: UTF8, which
// checks every text it is given. Another (SQL_ASCII keeps any bytes) can hold
// a name that is not UTF-8, and the store reads in UTF-8: every read of such
// a row then fails.
#ifndef HOST_STORE_POSTGRESQL_PG_ENCODING_H
#define HOST_STORE_POSTGRESQL_PG_ENCODING_H

#include <string>

struct pg_conn;

namespace host::store::postgresql {

// "" when the database `connection` is on is UTF8, else why the store
// cannot use it, naming the encoding found and the one needed. Asks the
// server nothing: it reports its encoding when the connection starts.
std::string encoding_refusal(pg_conn* connection);

}  // namespace host::store::postgresql

#endif
