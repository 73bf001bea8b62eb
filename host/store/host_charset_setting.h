// The host's character set as the configured database names it (setting
// host.charset), for the host program to tell its terminal driver.
#ifndef HOST_STORE_HOST_CHARSET_SETTING_H
#define HOST_STORE_HOST_CHARSET_SETTING_H

#include <string>

#include "host/store/host_text.h"
#include "labhost/store_export.h"

namespace host::store {

// The configured database's host set, an iconv name. Opens the shared
// connection if need be; throws StoreError as opening it does (an unknown or
// multi-byte set is refused there).
LABHOST_STORE_API std::string host_charset();

}  // namespace host::store

#endif
