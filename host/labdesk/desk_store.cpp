// Opening the store in the order each step needs the one before.
#include "host/labdesk/desk_store.h"

#include <exception>

#include "labhost/configured_store.h"

namespace labdesk {

std::unique_ptr<DeskStore> open_desk_store(const Options& options, const std::string& database,
                                           std::string& error) {
  auto store = std::make_unique<DeskStore>();
  store->session = Session::open(database, options.context, error);
  if (!store->session) return nullptr;
  try {
    store->host_charset = host::store::configured_host_charset();
  } catch (const std::exception& failure) {
    error = failure.what();
    return nullptr;
  }
  return store;
}

}  // namespace labdesk
