// Each database text is cleaned by the backend it names, which alone knows
// where such a text keeps a secret.
#include "host/store/store_redaction.h"

#include "host/store/store_backend.h"
#include "host/store/store_config.h"

namespace host::store {

std::string shown_database(const std::string& database) {
  return backend_for(database).shown(database);
}

std::string redacted(std::string_view text, const std::string& database) {
  return backend_for(database).redacted(text, database);
}

std::string without_configured_secrets(std::string_view text) {
  const StoreConfig config = kept_config();
  std::string cleaned = redacted(text, config.database);
  if (!config.technician_file.empty() && config.technician_file != config.database) {
    cleaned = redacted(cleaned, config.technician_file);
  }
  return cleaned;
}

}  // namespace host::store
