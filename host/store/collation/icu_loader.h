// Loading liblabhost_icu.so on first need, from beside the store library
// (store_module.h).
#ifndef HOST_STORE_COLLATION_ICU_LOADER_H
#define HOST_STORE_COLLATION_ICU_LOADER_H

#include "host/store/collation/icu_module.h"
#include "labhost/store_export.h"

namespace host::store {

// The ICU version the module is built against, known without loading it:
// name keys stamped with it and the running collation need no ICU to be
// found current.
LABHOST_STORE_API extern const char kIcuBuild[];

// The module's functions, loading it on the first call. Throws StoreError
// when it is missing, unloadable, or not the module this store was built with.
LABHOST_STORE_API const IcuFunctions& icu_functions();

}  // namespace host::store

#endif
