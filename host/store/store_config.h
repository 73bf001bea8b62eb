// Where the stand-in host finds its database, working context, technician
// file and trace log: the whole configuration a host program hands over, or
// for a host without one the environment's, read once.
#ifndef HOST_STORE_STORE_CONFIG_H
#define HOST_STORE_STORE_CONFIG_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "labhost/store_export.h"

namespace host::store {

struct StoreConfig {
  std::string database;             // the database text (a path, a URI); "" = none
  std::optional<uint32_t> context;  // the working context id; none = the terminal's
  std::string technician_file;      // GetFilePath's text; "" = the database file
  std::string trace_log;            // TraceLine's file; "" = none
};

// The configuration the environment gives, the store's one fallback for a
// host that never configures it (the kit, a host of its own that loads the
// stand-in libraries): LABDESK_DB, LABDESK_CONTEXT (hexadecimal, as
// parse_context_id reads it) and LABDESK_TRACE, as docs/host-database.md
// says. An unreadable LABDESK_CONTEXT is not used: `complaint`, when given,
// is then told why. The store reads it once, when it is first asked for a
// configuration no host gave; our programs read their own environment.
LABHOST_STORE_API StoreConfig environment_config(std::string* complaint = nullptr);

// Keeps `config` as the configuration, which configure() (the host's set-up
// call, shared_connection.h) does; true when it names another database than
// the configuration kept before.
bool keep_config(const StoreConfig& config);

// The configuration as kept (the environment's if no host gave one), not
// completed: what a host program's later set-up starts from.
LABHOST_STORE_API StoreConfig kept_config();

// What is in effect now: the configuration kept, or the environment's if
// none was, completed: without a context id, a hash of the terminal's name,
// stable for one terminal; without a technician file, the database.
// `complaint`, when given, is told what of the environment could not be
// used, for the caller to report.
LABHOST_STORE_API StoreConfig effective_config(std::string* complaint = nullptr);

// A working context id as people type it, on the command line or in
// LABDESK_CONTEXT: 1 to 8 hexadecimal digits, "0x" before them allowed;
// no blanks, no sign. None for anything else.
LABHOST_STORE_API std::optional<uint32_t> parse_context_id(std::string_view text);

// Only the database of effective_config(): what every store operation asks,
// so it is answered without the rest.
LABHOST_STORE_API const std::string& effective_database();
// Whether `path` is effective_database().
LABHOST_STORE_API bool is_effective_database(const std::string& path);
// Only the trace log of effective_config() ("" = none).
LABHOST_STORE_API const std::string& effective_trace_log();

}  // namespace host::store

#endif
