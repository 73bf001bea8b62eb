// What a host program needs of the store it works on, in one public header:
// opening the configured store, and the technicians who may log in and the
// checks of their passwords. The store's connections, queries and tables
// stay behind it. Failures of the store are
// thrown as std::exception (the store's StoreError) where a function says so.
#ifndef LABHOST_CONFIGURED_STORE_H
#define LABHOST_CONFIGURED_STORE_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::store {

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

enum class PasswordNeed { kNoPassword, kPassword };

// What logging in as `code` (technician_code()'s 4 characters) asks:
// kNoPassword only for a technician of the file who has none; a code no
// technician has needs a password as one with a password does, so the
// answer tells nothing of which codes exist. Throws.
PasswordNeed technician_password_need(std::string_view code);

// Whether "no technician" (four blanks, who sees every confidential
// procedure where no site decides) may run on the configured store: no
// technician has a password, or the store's owner has switched
// kNoTechnicianSwitch on. Throws.
bool no_technician_allowed();
inline constexpr const char* kNoTechnicianSwitch = "allow-no-technician";

enum class PasswordVerdict {
  kLoggedIn,
  kRefused,    // an unknown code or a wrong password: one verdict for both
  kThrottled,  // too many failures of this code in a row: nothing was checked
};

struct PasswordCheck {
  PasswordVerdict verdict = PasswordVerdict::kRefused;
  std::int64_t wait_seconds = 0;  // kThrottled: until the code's next check
};

// Checks `password` for `code` where the store keeps the hashes (on a
// server, in its own functions: the hash never reaches this process), the
// attempt counted against the code's throttle whatever the working context;
// a code no technician has costs the same and is counted the same. A code
// that needs no password is let in. Throws.
PasswordCheck check_technician_password(std::string_view code, std::string_view password);

}  // namespace host::store

#endif
