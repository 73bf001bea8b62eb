// Loading the store's modules from beside the store library.
#include "host/store/store_module.h"

#include <string>

#include "host/module/lazy_module.h"
#include "host/store/store_error.h"

namespace host::store {
namespace {

// An address of the store library's own, found by dladdr: hidden, so that
// no program's copy of an exported function can stand in for it.
const char store_anchor = 0;

}  // namespace

const void* load_store_module(const char* file, const char* entry) {
  std::string error;
  const void* table = host::module::load_beside(&store_anchor, file, entry, error);
  if (table == nullptr) throw StoreError(error);
  return table;
}

}  // namespace host::store
