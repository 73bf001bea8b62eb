// labstore roles: the owner and desk roles of a store (roles.h), set up by
// the server's superuser in the store's database.
#ifndef HOST_STORE_POSTGRESQL_PG_STORE_ROLES_H
#define HOST_STORE_POSTGRESQL_PG_STORE_ROLES_H

#include <string>

#include "labhost/store_export.h"

namespace host::store::postgresql {

// "" when done, else why not (starting with the URI without its password).
// The names reach SQL only as values, quoted by the server.
LABHOST_STORE_API std::string set_up_store_roles(const std::string& uri, const std::string& owner,
                                                 const std::string& desk);

}  // namespace host::store::postgresql

#endif
