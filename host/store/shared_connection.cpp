// The shared connection, one record for the process.
#include "host/store/shared_connection.h"

#include "host/store/open_connection.h"
#include "host/store/store_config.h"
#include "host/store/store_health.h"

namespace host::store {
namespace {

// Holds the process's one connection and replaces it when the effective database changes. Opening
// on demand and adopting an already opened connection both go through share(), which also records
// the connection's host text pointer, so that record follows the connection in use.
struct SharedConnection {
  std::unique_ptr<Connection> connection;
};
SharedConnection shared;

void share(std::unique_ptr<Connection> opened) {
  shared.connection = std::move(opened);
  remember_shared_host_text(shared.connection->host_text_pointer());
}

}  // namespace

void configure(const StoreConfig& config) {
  if (keep_config(config)) close_shared_connection();
}

Connection& shared_connection() {
  std::unique_ptr<Connection>& slot = shared.connection;
  // Every store call asks for its connection: the one open is answered
  // without copying the configured name.
  if (slot && is_effective_database(slot->name())) {
    // Damage can be noted after the connection was opened, so an open one is checked on each call
    // too.
    if (is_damaged(slot->name())) throw damaged_error(slot->name());
    return *slot;
  }
  const std::string database = effective_database();
  if (is_damaged(database)) throw damaged_error(database);
  if (!slot || slot->name() != database) {
    // The old connection is closed before the new one is opened. If opening throws, the slot stays
    // empty and the next call tries again.
    slot.reset();
    share(open_connection(database));
  }
  return *slot;
}

Connection& settings_connection() {
  return shared_connection();
}

void adopt_shared_connection(std::unique_ptr<Connection> opened) {
  const Connection* open = shared_connection_if_open();
  // When the test fails, `opened` still owns its connection and closes it on return.
  if (opened->name() == effective_database() &&
      (open == nullptr || open->name() != opened->name())) {
    share(std::move(opened));
  }
}

Connection* shared_connection_if_open() {
  return shared.connection.get();
}

void close_shared_connection() {
  shared.connection.reset();
}

}  // namespace host::store
