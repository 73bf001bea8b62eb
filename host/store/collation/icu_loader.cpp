// Loads and checks liblabhost_icu.so, once per process.
#include "host/store/collation/icu_loader.h"

#include <string>

#include "host/store/store_error.h"
#include "host/store/store_module.h"

namespace host::store {

const char kIcuBuild[] = LABHOST_ICU_BUILD;

const IcuFunctions& icu_functions() {
  // Checked once: the module loader keeps the table for the life of the process.
  static const IcuFunctions* const checked = [] {
    const auto* table =
        static_cast<const IcuFunctions*>(load_store_module(kIcuModuleFile, kIcuModuleEntry));
    if (table->layout != kIcuModuleLayout || std::string(table->icu_build) != kIcuBuild) {
      throw StoreError(std::string(kIcuModuleFile) +
                       " is not the ICU module of this store (built against ICU " + kIcuBuild +
                       ")");
    }
    return table;
  }();
  return *checked;
}

}  // namespace host::store
