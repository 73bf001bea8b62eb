// The public face of the store for host programs (labhost/configured_store.h),
// over the store's connection, configuration and technician passwords.
#include "labhost/configured_store.h"

#include <exception>
#include <memory>
#include <utility>

#include "host/credentials/password_hash.h"
#include "host/store/connection.h"
#include "host/store/host_charset_setting.h"
#include "host/store/open_connection.h"
#include "host/store/owner_switches.h"
#include "host/store/records/owner_switch_rows.h"
#include "host/store/records/technician_login.h"
#include "host/store/records/technician_rows.h"
#include "host/store/shared_connection.h"
#include "host/store/store_config.h"
#include "host/store/store_error.h"
#include "host/store/store_redaction.h"
#include "host/text/host_charset.h"
#include "hostapi/record_manager.h"

namespace host::store {
namespace {

static_assert(kLongestPassword == kMaximumPasswordLength);
static_assert(std::string_view(kNoTechnicianSwitch) == kAllowNoTechnician);

constexpr const char* kTechnicianList =
    "SELECT tech_code, name, flags FROM passwds ORDER BY tech_code LIMIT ?1";

// What a file's login takes from the password library.
const LoginCrypto& login_crypto() {
  static const LoginCrypto crypto{fake_salt, same_text};
  return crypto;
}

}  // namespace

void configure_program_store(const ProgramStoreSettings& settings) {
  StoreConfig config;
  config.context = settings.context;
  config.trace_log = settings.trace_log;
  configure(config);
}

std::string open_configured_store(const std::string& database,
                                  std::optional<std::uint32_t> context) {
  std::unique_ptr<Connection> checked;
  try {
    // The same checks the store makes on first use, made up front so a bad
    // file is reported once and clearly, before any screen appears.
    checked = open_connection(database);
  } catch (const std::exception& failure) {
    return redacted(failure.what(), database);
  }
  StoreConfig config = kept_config();
  config.database = database;
  config.context = context;
  configure(config);
  // The checked connection serves the whole process.
  adopt_shared_connection(std::move(checked));
  return "";
}

std::string shown_database_text(std::string_view text) {
  return shown_database(std::string(text));
}

std::string configured_host_charset() {
  return host_charset();
}

std::optional<std::uint32_t> read_context_id(std::string_view text) {
  return parse_context_id(text);
}

std::vector<TechnicianListing> list_technicians(std::size_t limit) {
  // Read past the store's getters, so converted here as they convert.
  const host::text::Converter to_host("UTF-8", host_charset());
  std::vector<TechnicianListing> found;
  Query query(shared_connection().statement(kTechnicianList));
  query.bind(1, static_cast<std::int64_t>(limit));
  while (query.step()) {
    found.push_back(
        {query.text(0), to_host.convert(query.text(1)),
         (static_cast<std::uint64_t>(query.integer(2)) & TECHNICIAN_CONFIDENTIAL_RIGHT) != 0});
  }
  return found;
}

PasswordNeed technician_password_need(std::string_view code) {
  return begin_login(shared_connection(), code, login_crypto()).needs_password
             ? PasswordNeed::kPassword
             : PasswordNeed::kNoPassword;
}

bool no_technician_allowed() {
  Connection& database = shared_connection();
  return owner_switch_on(database, *owner_switch_named(kAllowNoTechnician)) ||
         !technicians_have_passwords(database);
}

PasswordCheck check_technician_password(std::string_view code, std::string_view password) {
  Connection& database = shared_connection();
  const LoginStart start = begin_login(database, code, login_crypto());
  if (!start.needs_password) return {PasswordVerdict::kLoggedIn, 0};
  // A setting that cannot be read (a hash someone wrote by hand) costs a
  // hash all the same, and a candidate that matches nothing is counted.
  std::optional<std::string> candidate = hash_with_setting(password, start.setting);
  if (!candidate) {
    candidate = hash_with_setting(
        password, std::string(kInteractiveHashCost) + "$" + fake_salt(start.setting, code));
  }
  if (!candidate) throw StoreError("the password could not be hashed");
  const LoginAnswer answer = check_login(database, code, *candidate, login_crypto());
  switch (answer.verdict) {
    case LoginVerdict::kLoggedIn:
      return {PasswordVerdict::kLoggedIn, 0};
    case LoginVerdict::kThrottled:
      return {PasswordVerdict::kThrottled, answer.wait_seconds};
    case LoginVerdict::kRefused:
      break;
  }
  return {PasswordVerdict::kRefused, 0};
}

}  // namespace host::store
