// The files found damaged in this process, whatever backend found them:
// nothing more is read from or written to them in this run.
#ifndef HOST_STORE_STORE_HEALTH_H
#define HOST_STORE_STORE_HEALTH_H

#include <string>

#include "host/store/store_error.h"

namespace host::store {

// Records `database` as damaged, with what its backend said of it first.
void mark_damaged(const std::string& database, const std::string& reason);
bool is_damaged(const std::string& database);
// Whether any file was: answered without a lock, on every step.
bool any_damaged();
// The one report of a damaged file: what its backend said, and what to do.
StoreError damaged_error(const std::string& database);

}  // namespace host::store

#endif
