// What a host program needs of the store it works on, in one public header:
// opening the configured store, the technicians who may log in and their
// passwords, and the settings a program keeps its own values in. The store's
// connections, queries and tables stay behind it. Failures of the store are
// thrown as std::exception (the store's StoreError) where a function says so.
#ifndef LABHOST_CONFIGURED_STORE_H
#define LABHOST_CONFIGURED_STORE_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::store {

class Connection;

// What a host program's main() read of its command line and environment
// for its store, handed over before it first uses the store, which then
// reads no environment of its own. The database comes later, with
// open_configured_store().
struct ProgramStoreSettings {
  std::optional<std::uint32_t> context;  // none: the terminal's
  std::string trace_log;                 // "": none; the store's reports go to standard error
};
void configure_program_store(const ProgramStoreSettings& settings);

// Checks that `database` (a SQLite file or a postgresql:// URI) is a usable
// host database, nothing being created in its place, then configures the
// store on it and on `context` (none: the terminal's), keeping the rest of
// the configuration (configure_program_store's) and the checked connection
// for the whole process. "" when done, else the reason, which holds no
// password `database` carries.
std::string open_configured_store(const std::string& database,
                                  std::optional<std::uint32_t> context);

// `text` as a program may show it where it could be a database text (a
// path, a URI): a URI without its password, however it is written.
std::string shown_database_text(std::string_view text);

// The configured store's host character set, an iconv name. Throws.
std::string configured_host_charset();

// A working context id as people type it (--context, LABDESK_CONTEXT): 1 to
// 8 hexadecimal digits, "0x" before them allowed. None for anything else.
std::optional<std::uint32_t> read_context_id(std::string_view text);

struct TechnicianListing {
  std::string code;  // 4 characters
  std::string name;  // in host bytes
  bool confidential_right = false;
};

// Up to `limit` technicians of the technician file, in code order. Throws.
std::vector<TechnicianListing> list_technicians(std::size_t limit);

// The longest password a technician may have.
inline constexpr std::size_t kLongestPassword = 32;

enum class PasswordNeed { kUnknownCode, kNoPassword, kPassword };

// Whether the technician `code` (4 characters) is in the file and has a
// password. Throws.
PasswordNeed technician_password_need(std::string_view code);

// Whether "no technician" (four blanks, who sees every confidential
// procedure where no site decides) may run on the configured store: no
// technician has a password, or the store's owner has switched
// kNoTechnicianSwitch on. Throws.
bool no_technician_allowed();
inline constexpr const char* kNoTechnicianSwitch = "allow-no-technician";

// Whether `password` is the technician `code`'s. A code without a password
// (or without a technician) costs a check as long as a real one, so the
// time taken tells nothing. Throws.
bool technician_password_matches(std::string_view code, std::string_view password);

// The configured store's settings, where a host program keeps values of its
// own by key, shared by every program on that store.
class StoreSettings {
 public:
  // A value as it is (none: not set) to the value to keep (none: leave it).
  using Update = std::function<std::optional<std::string>(const std::optional<std::string>&)>;

  // Over the store's settings connection. Throws when it cannot be opened.
  StoreSettings();

  // The value of `key`; none when it is not set. Throws.
  std::optional<std::string> read(const std::string& key);
  // Reads `key` and keeps what `update` makes of it in one write
  // transaction, so that no other writer comes between the read and the
  // write. Throws what `update` throws, and when the store cannot keep it.
  void update(const std::string& key, const Update& update);

 private:
  Connection* settings_;
};

}  // namespace host::store

#endif
