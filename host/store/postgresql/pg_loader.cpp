// Loads and checks liblabhost_postgresql.so, once per process.
#include "host/store/postgresql/pg_loader.h"

#include <dlfcn.h>

#include <string>

#include "host/store/postgresql/pg_module.h"
#include "host/store/store_error.h"
#include "host/store/store_module.h"

namespace host::store {
namespace {

constexpr char kNotInstalled[] = "PostgreSQL support is not installed: ";

// The file the table was loaded from, as the loader found it.
std::string file_of(const void* table) {
  Dl_info info{};
  if (dladdr(table, &info) == 0 || info.dli_fname == nullptr) return kPgModuleFile;
  return info.dli_fname;
}

}  // namespace

const PgFunctions& pg_module_functions() {
  // Checked once: the module loader keeps the table, or why there is none,
  // for the life of the process.
  static const PgFunctions* const checked = [] {
    const void* loaded = nullptr;
    try {
      loaded = load_store_module(kPgModuleFile, kPgModuleEntry);
    } catch (const StoreError& error) {
      throw StoreError(kNotInstalled + std::string(error.what()));
    }
    const auto* table = static_cast<const PgFunctions*>(loaded);
    if (table->layout != kPgModuleLayout) {
      throw StoreError(kNotInstalled + file_of(table) +
                       " is not the PostgreSQL module of this store (its layout " +
                       std::to_string(table->layout) + ", the store's " +
                       std::to_string(kPgModuleLayout) + ")");
    }
    return table;
  }();
  return *checked;
}

std::unique_ptr<Connection> open_pg_connection(const std::string& uri) {
  return pg_module_functions().open(uri);
}

}  // namespace host::store
