// What every backend's commands on an open store share.
#include "host/store/store_backend.h"

#include <exception>

namespace host::store {

CommandOutcome with_open_store(const StoreBackend& backend, const std::string& database,
                               const OpenStoreWork& work) {
  std::unique_ptr<Connection> store;
  try {
    store = backend.open(database);
  } catch (const std::exception& failure) {
    return {CommandResult::kRefused, failure.what()};
  }
  return work(*store, backend.shown(database));
}

}  // namespace host::store
