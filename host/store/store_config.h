// Where the stand-in host finds its database, working context, technician
// file and trace log: set by the host program, else from the environment.
#ifndef HOST_STORE_STORE_CONFIG_H
#define HOST_STORE_STORE_CONFIG_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "labhost/store_export.h"

namespace host::store {

struct StoreConfig {
  std::string database;             // the SQLite file; "" = LABDESK_DB
  std::optional<uint32_t> context;  // the working context id; none = LABDESK_CONTEXT
  std::string technician_file;      // GetFilePath's text; "" = the database file
  std::string trace_log;            // TraceLine's file; "" = LABDESK_TRACE, none = no trace
};

// Keeps `config` as the configuration, which configure() (the host's set-up
// call, shared_connection.h) does; true when it names another database than
// the configuration kept before.
bool keep_config(const StoreConfig& config);

// What is in effect now: the configuration, completed from LABDESK_DB,
// LABDESK_CONTEXT (hexadecimal, as parse_context_id reads it) and
// LABDESK_TRACE. Without either, the context id is a hash of the terminal's
// name, stable for one terminal. An unreadable LABDESK_CONTEXT is not used:
// `complaint`, when given, is then told why, for the caller to report.
LABHOST_STORE_API StoreConfig effective_config(std::string* complaint = nullptr);

// A working context id as people type it, on the command line or in
// LABDESK_CONTEXT: 1 to 8 hexadecimal digits, "0x" before them allowed;
// no blanks, no sign. None for anything else.
LABHOST_STORE_API std::optional<uint32_t> parse_context_id(std::string_view text);

// Only the database file of effective_config(): what every store operation
// asks, so it is worked out without the rest.
LABHOST_STORE_API std::string effective_database();
// Whether `path` is effective_database(), asked without copying either.
LABHOST_STORE_API bool is_effective_database(const std::string& path);
// Only the trace log of effective_config() ("" = none).
LABHOST_STORE_API std::string effective_trace_log();

}  // namespace host::store

#endif
