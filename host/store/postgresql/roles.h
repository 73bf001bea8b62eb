// The two roles a laboratory's store database has: its owner, who creates
// and fills the store, and the desk's, which reads the tables but the
// password hashes and the login's throttle and secret, runs the login's
// functions and writes only `setting`. The names are the administrator's; they reach SQL only as
// values, quoted as identifiers by the server (format's %I).
#ifndef HOST_STORE_POSTGRESQL_ROLES_H
#define HOST_STORE_POSTGRESQL_ROLES_H

#include <string>

namespace host::store::postgresql {

// Defines pg_temp.set_up_store_roles(owner text, desk text) for this session
// alone. Run by a superuser in the store's database, after its tables are
// made: makes each role that is missing (LOGIN, no password), gives the owner
// the database, the schema public and its tables, takes PUBLIC's rights on
// both away, and grants the desk what it may do. Safe to run again.
const char* roles_function_sql();

// Calls the function with the names as parameters $1 (owner) and $2 (desk).
inline constexpr const char* kSetUpRolesCall = "SELECT pg_temp.set_up_store_roles($1, $2)";

// The function and its call for psql, which quotes the variables owner and
// desk as literals: psql -v owner=NAME -v desk=NAME -f roles.sql
std::string roles_psql_script();

}  // namespace host::store::postgresql

#endif
