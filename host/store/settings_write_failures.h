// The store's record of failed settings writes, read by host programs
// through labhost/store_notices.h.
#ifndef HOST_STORE_SETTINGS_WRITE_FAILURES_H
#define HOST_STORE_SETTINGS_WRITE_FAILURES_H

#include <string>
#include <string_view>

#include "labhost/store_notices.h"

namespace host::store {

// WriteSetting's record of a failure.
void note_settings_write_failure(std::string_view key, std::string reason);

}  // namespace host::store

#endif
