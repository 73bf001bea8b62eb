// Opening and closing the session, and reading technicians.
#include "host/labdesk/session.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "common/host_record.h"
#include "hostapi/common_services.h"
#include "labhost/configured_store.h"

namespace labdesk {
namespace {

// The name fills bytes 4 to 33 of the technician record, padded with blanks.
constexpr std::size_t kNameOffset = 4;
constexpr std::size_t kNameLength = 30;

// For a text of blanks only, npos + 1 wraps to 0 and the whole text is erased.
std::string without_trailing_blanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace

// The Session is made only after the technician file has opened, so its destructor never closes a
// file that was not. Failure gives nullptr and a message; success leaves error empty.
std::unique_ptr<Session> Session::open(const std::string& database,
                                       std::optional<std::uint32_t> context, std::string& error) {
  error = host::store::open_configured_store(database, context);
  if (!error.empty()) return nullptr;

  const std::int32_t status = RecordCall(RECORD_OPEN, GetFilePath(), 0);
  if (status != 0) {
    error = "cannot open the technician file " + std::string(GetFilePath()) + " (status " +
            std::to_string(status) + ")";
    return nullptr;
  }
  std::unique_ptr<Session> session(new Session(host::store::shown_database_text(database)));
  SetRecordBuffer(session->record_.data());
  return session;
}

// Takes the record buffer back, so that no pointer to this session's memory outlives it.
Session::~Session() {
  unsigned char scratch[TECHNICIAN_RECORD_SIZE] = {};
  RecordCall(RECORD_CLOSE, scratch, 0);
  SetRecordBuffer(nullptr);
}

std::optional<Technician> Session::find_technician(std::string_view code) {
  // "AB" is looked up as "AB  "; of a longer code only the first four characters count.
  char key[4] = {' ', ' ', ' ', ' '};
  std::memcpy(key, code.data(), std::min<std::size_t>(code.size(), sizeof key));
  // Set again before the read, so that the record lands in record_ whatever buffer was set since
  // open().
  SetRecordBuffer(record_.data());
  // Any status but 0 gives none, so a failed read looks like an unknown code.
  if (RecordCall(RECORD_GET_EQUAL, key, RECORD_TECH_CODE_KEY) != 0) return std::nullopt;
  Technician technician;
  technician.code.assign(key, sizeof key);
  technician.name = without_trailing_blanks(
      std::string(reinterpret_cast<const char*>(record_.data()) + kNameOffset, kNameLength));
  technician.confidential_right = (common::read_u32le(record_.data(), TECHNICIAN_RECORD_FLAGS) &
                                   TECHNICIAN_CONFIDENTIAL_RIGHT) != 0;
  return technician;
}

// If the listing throws, the result is an empty list.
std::vector<Technician> Session::technicians(std::size_t limit) {
  std::vector<Technician> found;
  try {
    for (host::store::TechnicianListing& listed : host::store::list_technicians(limit)) {
      found.push_back({std::move(listed.code), std::move(listed.name), listed.confidential_right});
    }
  } catch (const std::exception&) {
    // The list is a help on the login screen; the login works without it.
  }
  return found;
}

}  // namespace labdesk
