// What of a database text may leave the store: the one way every message
// about a store is cleaned on its way out (a report, a program's line, the
// technician file's name the host is given), by the store's backend.
#ifndef HOST_STORE_STORE_REDACTION_H
#define HOST_STORE_STORE_REDACTION_H

#include <string>
#include <string_view>

#include "labhost/store_export.h"

namespace host::store {

// `database` as messages name it: StoreBackend::shown() of its backend.
LABHOST_STORE_API std::string shown_database(const std::string& database);

// `text` holding nothing of a secret `database` carries (a URI's password,
// however written): StoreBackend::redacted() of its backend.
LABHOST_STORE_API std::string redacted(std::string_view text, const std::string& database);

// `text` holding nothing of a secret the configured database or technician
// file carries.
LABHOST_STORE_API std::string without_configured_secrets(std::string_view text);

}  // namespace host::store

#endif
