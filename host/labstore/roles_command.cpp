// labstore roles URI OWNER DESK: the roles of a store on a server, made by its
// superuser after create (exit 1: not done, nothing changed). A store whose
// backend has no roles (a SQLite file) is a usage error.
#include <string>

#include "host/labstore/command_output.h"
#include "host/labstore/commands.h"
#include "host/store/store_backend.h"

namespace labstore {

int roles_command(const Arguments& arguments) {
  if (arguments.size() != 3) return usage_error("roles takes a URI, an OWNER and a DESK role");
  const std::string database(arguments[0]);
  const std::string owner(arguments[1]);
  const std::string desk(arguments[2]);
  const host::store::StoreBackend& backend = host::store::backend_for(database);
  if (const int status = outcome_status(backend.set_up_roles(database, owner, desk)); status != 0) {
    return status;
  }
  say(stdout, backend.shown(database) + ": owner " + owner + " and desk " + desk + " set up");
  return 0;
}

}  // namespace labstore
