// Opening and closing the session, and reading technicians.
#include "host/labdesk/session.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "common/host_record.h"
#include "host/store/connection.h"
#include "host/store/host_charset_setting.h"
#include "host/store/open_connection.h"
#include "host/store/shared_connection.h"
#include "host/store/store_config.h"
#include "host/text/host_charset.h"
#include "hostapi/common_services.h"

namespace labdesk {
namespace {

constexpr const char* kTechnicianList =
    "SELECT tech_code, name, flags FROM passwds ORDER BY tech_code LIMIT ?1";
constexpr std::size_t kNameOffset = 4;
constexpr std::size_t kNameLength = 30;

std::string without_trailing_blanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace

std::unique_ptr<Session> Session::open(const std::string& database,
                                       std::optional<std::uint32_t> context, std::string& error) {
  std::unique_ptr<host::store::Connection> checked;
  try {
    // The same checks the store makes on first use, made up front so a bad
    // file is reported once and clearly, before any screen appears.
    checked = host::store::open_connection(database);
  } catch (const std::exception& failure) {
    error = failure.what();
    return nullptr;
  }
  host::store::StoreConfig config;
  config.database = database;
  config.context = context;
  host::store::configure(config);
  // The checked connection serves the whole process.
  host::store::adopt_shared_connection(std::move(checked));

  const std::int32_t status = RecordCall(RECORD_OPEN, GetFilePath(), 0);
  if (status != 0) {
    error = "cannot open the technician file " + std::string(GetFilePath()) + " (status " +
            std::to_string(status) + ")";
    return nullptr;
  }
  std::unique_ptr<Session> session(new Session(database));
  SetRecordBuffer(session->record_.data());
  return session;
}

Session::~Session() {
  unsigned char scratch[TECHNICIAN_RECORD_SIZE] = {};
  RecordCall(RECORD_CLOSE, scratch, 0);
  SetRecordBuffer(nullptr);
}

std::optional<Technician> Session::find_technician(std::string_view code) {
  char key[4] = {' ', ' ', ' ', ' '};
  std::memcpy(key, code.data(), std::min<std::size_t>(code.size(), sizeof key));
  SetRecordBuffer(record_.data());
  if (RecordCall(RECORD_GET_EQUAL, key, RECORD_TECH_CODE_KEY) != 0) return std::nullopt;
  Technician technician;
  technician.code.assign(key, sizeof key);
  technician.name = without_trailing_blanks(
      std::string(reinterpret_cast<const char*>(record_.data()) + kNameOffset, kNameLength));
  technician.confidential_right = (common::read_u32le(record_.data(), TECHNICIAN_RECORD_FLAGS) &
                                   TECHNICIAN_CONFIDENTIAL_RIGHT) != 0;
  return technician;
}

std::vector<Technician> Session::technicians(std::size_t limit) {
  std::vector<Technician> found;
  try {
    // Read past the store's getters, so converted here as they convert.
    const host::text::Converter to_host("UTF-8", host::store::host_charset());
    host::store::Query query(host::store::shared_connection().statement(kTechnicianList));
    query.bind(1, static_cast<std::int64_t>(limit));
    while (query.step()) {
      found.push_back(
          {query.text(0), to_host.convert(query.text(1)),
           (static_cast<std::uint64_t>(query.integer(2)) & TECHNICIAN_CONFIDENTIAL_RIGHT) != 0});
    }
  } catch (const std::exception&) {
    // The list is a help on the login screen; the login works without it.
  }
  return found;
}

}  // namespace labdesk
