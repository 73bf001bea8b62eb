// Opening the store in the order each step needs the one before.
#include "host/labdesk/desk_store.h"

#include <exception>

#include "hostapi/common_services.h"

namespace labdesk {
namespace {

// "" when --tech is not given, names no technician (the scripted mode's
// '') or one of the file. With --password-stdin an unknown code is the
// login's to refuse, in the words that do not tell code from password.
std::string unknown_technician(const Options& options, Session& session) {
  if (!options.tech || options.password_stdin) return "";
  const std::string& code = *options.tech;
  if (code.find_first_not_of(' ') == std::string::npos || session.find_technician(code)) return "";
  return "--tech " + code.substr(0, code.find_last_not_of(' ') + 1) +
         ": no technician has that code in " + session.shown_database();
}

}  // namespace

std::unique_ptr<DeskStore> open_desk_store(const Options& options, const std::string& database,
                                           std::string& error) {
  auto store = std::make_unique<DeskStore>();
  store->session = Session::open(database, options.context, error);
  if (!store->session) return nullptr;
  try {
    store->host_charset = host::store::configured_host_charset();
    // The terminal's count of failed logins lives in the settings.
    store->settings = std::make_unique<host::store::StoreSettings>();
  } catch (const std::exception& failure) {
    error = failure.what();
    return nullptr;
  }
  store->lockout = std::make_unique<LoginLockout>(*store->settings, CurrentContextId());
  if (std::string refusal = unknown_technician(options, *store->session); !refusal.empty()) {
    error = std::move(refusal);
    return nullptr;
  }
  return store;
}

}  // namespace labdesk
