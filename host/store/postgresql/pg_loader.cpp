// Loads and checks liblabhost_postgresql.so, once per process.
#include "host/store/postgresql/pg_loader.h"

#include <dlfcn.h>

#include <string>

#include "host/store/store_error.h"
#include "host/store/store_module.h"

namespace host::store::postgresql {
namespace {

constexpr char kNotInstalled[] = "PostgreSQL support is not installed: ";

// The file the table was loaded from, as the loader found it.
std::string file_of(const void* table) {
  Dl_info info{};
  if (dladdr(table, &info) == 0 || info.dli_fname == nullptr) return LABHOST_PG_MODULE_FILE;
  return info.dli_fname;
}

}  // namespace

const LabhostPgFunctions& libpq() {
  // Checked once: the module loader keeps the table, or why there is none,
  // for the life of the process.
  static const LabhostPgFunctions* const checked = [] {
    const void* loaded = nullptr;
    try {
      loaded = load_store_module(LABHOST_PG_MODULE_FILE, LABHOST_PG_MODULE_ENTRY);
    } catch (const StoreError& error) {
      throw StoreError(kNotInstalled + std::string(error.what()));
    }
    const auto* table = static_cast<const LabhostPgFunctions*>(loaded);
    if (table->layout != LABHOST_PG_MODULE_LAYOUT) {
      throw StoreError(kNotInstalled + file_of(table) +
                       " is not the PostgreSQL module of this store (its layout " +
                       std::to_string(table->layout) + ", the store's " +
                       std::to_string(LABHOST_PG_MODULE_LAYOUT) + ")");
    }
    return table;
  }();
  return *checked;
}

}  // namespace host::store::postgresql
