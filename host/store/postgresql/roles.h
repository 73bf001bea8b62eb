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
// made: makes each role that is missing (LOGIN, no password), refuses a desk
// that may do more than a desk (role_findings_sql()), gives the owner the
// database, the schema public and every relation and function in it, takes
// PUBLIC's rights on all of them away, and grants the desk what it may do.
// Safe to run again.
std::string roles_function_sql();

// What roles may do on a store beyond what the owner and the desk are
// meant to: rows (role as quoted, or NULL for PUBLIC; what it may do),
// for $1 the store's schema (its oid, as text), $2 the desk's name and $3
// the owner's. With $2 and $3 "", every role that may log in and reaches
// the store is judged but the superusers and the tables' owners, and so
// are PUBLIC's rights; with them, the desk alone, as the set-up refuses it.
const char* role_findings_sql();

// Calls the function with the names as parameters $1 (owner) and $2 (desk).
inline constexpr const char* kSetUpRolesCall = "SELECT pg_temp.set_up_store_roles($1, $2)";

// The function and its call for psql, which quotes the variables owner and
// desk as literals: psql -v owner=NAME -v desk=NAME -f roles.sql
std::string roles_psql_script();

}  // namespace host::store::postgresql

#endif
