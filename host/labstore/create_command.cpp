// labstore create PATH|URI: an empty store, which appears only when complete
// and never over a file or a store that is there.
#include <string>

#include "host/labstore/command_output.h"
#include "host/labstore/commands.h"
#include "host/store/store_backend.h"

namespace labstore {

int create_command(const Arguments& arguments) {
  if (arguments.size() != 1) return usage_error("create takes exactly one PATH or URI");
  const std::string database(arguments[0]);
  const host::store::StoreBackend& backend = host::store::backend_for(database);
  if (const int status = outcome_status(backend.create(database)); status != 0) return status;
  say(stdout, backend.shown(database) + ": empty host database created");
  return 0;
}

}  // namespace labstore
