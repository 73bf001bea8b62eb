// The store's heavy parts, each a module beside the store library loaded on
// first need (host/module/lazy_module.h): ICU (icu_module.h) and libsodium
// (password_module.h).
#ifndef HOST_STORE_STORE_MODULE_H
#define HOST_STORE_STORE_MODULE_H

#include "labhost/store_export.h"

namespace host::store {

// The table `entry` of `file` answers, the file loaded from the folder the
// store library lies in. Throws StoreError when it cannot be loaded.
LABHOST_STORE_API const void* load_store_module(const char* file, const char* entry);

}  // namespace host::store

#endif
