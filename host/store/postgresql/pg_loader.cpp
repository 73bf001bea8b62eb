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

const StoreBackend& pg_module_backend() {
  // Checked once: the module loader keeps the entry, or why there is none,
  // for the life of the process.
  static const StoreBackend* const checked = [] {
    const void* loaded = nullptr;
    try {
      loaded = load_store_module(kPgModuleFile, kPgModuleEntry);
    } catch (const StoreError& error) {
      throw StoreError(kNotInstalled + std::string(error.what()));
    }
    const auto* entry = static_cast<const PgModuleEntry*>(loaded);
    if (entry->layout != kPgModuleLayout) {
      throw StoreError(kNotInstalled + file_of(entry) +
                       " is not the PostgreSQL module of this store (its layout " +
                       std::to_string(entry->layout) + ", the store's " +
                       std::to_string(kPgModuleLayout) + ")");
    }
    return entry->backend;
  }();
  return *checked;
}

}  // namespace host::store
