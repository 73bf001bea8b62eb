// Reading technicians from passwds. The password hash is never selected: the
// record the host reads has no place for it.
#include "host/store/records/technician_file.h"

#include "host/store/connection.h"
#include "host/store/fixed_text.h"
#include "host/store/host_text.h"
#include "host/store/open_connection.h"
#include "host/store/shared_connection.h"
#include "host/store/store_config.h"
#include "host/store/store_redaction.h"

namespace host::store {
namespace {

constexpr const char* kFindTechnician = "SELECT name, flags FROM passwds WHERE tech_code = ?1";

constexpr std::size_t kCodeOffset = 0;
constexpr std::size_t kCodeLength = 4;
constexpr std::size_t kNameOffset = 4;
constexpr std::size_t kNameLength = 30;
constexpr std::size_t kFlagsOffset = 42;

}  // namespace

TechnicianFile::TechnicianFile(const std::string& path) : path_(path) {
  database();  // refuses an unusable file now
}

// GetFilePath names the configured files as shown_database() shows them,
// so that the host is never handed a password: such a name is theirs.
Connection& TechnicianFile::database() {
  if (own_) return *own_;
  const std::string& configured = effective_database();
  if (path_ == configured || path_ == shown_database(configured)) return shared_connection();
  const std::string technician_file = kept_config().technician_file;
  const bool shown_technician_file =
      !technician_file.empty() && path_ == shown_database(technician_file);
  own_ = open_connection(shown_technician_file ? technician_file : path_);
  return *own_;
}

std::optional<TechnicianRecord> TechnicianFile::find(std::string_view tech_code) {
  Connection& database = this->database();
  Query query(database.statement(kFindTechnician));
  const std::string code = key_to_utf8(database, tech_code);
  query.bind(1, code);
  if (!query.step()) return std::nullopt;
  const HostText& text = database.host_text();
  return encode_technician(tech_code, text.to_host.convert(query.text(0)),
                           static_cast<uint32_t>(query.integer(1)));
}

TechnicianRecord encode_technician(std::string_view tech_code, std::string_view name,
                                   uint32_t flags) {
  TechnicianRecord record{};
  auto* bytes = reinterpret_cast<char*>(record.data());
  write_padded(bytes + kCodeOffset, kCodeLength, tech_code);
  write_padded(bytes + kNameOffset, kNameLength, name);
  for (std::size_t i = 0; i < 4; ++i) {
    record[kFlagsOffset + i] = static_cast<unsigned char>(flags >> (8 * i));
  }
  return record;
}

}  // namespace host::store
