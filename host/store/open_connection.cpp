// A store opened by the backend its database text names.
#include "host/store/open_connection.h"

#include "host/store/store_backend.h"

namespace host::store {

std::unique_ptr<Connection> open_connection(const std::string& database) {
  return backend_for(database).open(database);
}

}  // namespace host::store
