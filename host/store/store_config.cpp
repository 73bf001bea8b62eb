// The stand-in host's configuration, and the environment's in its place
// where no host gave one.
#include "host/store/store_config.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace host::store {
namespace {

struct ConfigState {
  std::optional<StoreConfig> kept;   // the host's, or the environment's once read
  std::string complaint;             // what of the environment could not be used
  std::optional<uint32_t> terminal;  // the terminal's hash, worked out once
};
ConfigState state;

// An unset variable and one set to nothing both read as "", which the configuration takes as none.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// FNV-1a over the terminal's name: the same terminal, the same context.
uint32_t terminal_context() {
  if (state.terminal) return *state.terminal;
  // Standard input decides: processes whose input is a pipe or a file all hash "no terminal" and
  // so share one context.
  const char* name = isatty(STDIN_FILENO) ? ttyname(STDIN_FILENO) : nullptr;
  const std::string_view terminal = name != nullptr ? name : "no terminal";
  uint32_t hash = 2166136261u;
  for (const char c : terminal) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  state.terminal = hash;
  return hash;
}

const StoreConfig& kept() {
  // The environment is read only if nothing is kept by the first request; a configuration kept
  // earlier means it is never consulted.
  if (!state.kept) state.kept = environment_config(&state.complaint);
  return *state.kept;
}

}  // namespace

std::optional<uint32_t> parse_context_id(std::string_view text) {
  if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
  // Eight digits at most fit 32 bits, so the conversion cannot overflow; "0x" alone is empty by
  // here and refused. "0x1F" gives 31, while "1G" stops before its end and gives none.
  if (text.empty() || text.size() > 8) return std::nullopt;
  uint32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, 16);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

StoreConfig environment_config(std::string* complaint) {
  StoreConfig config;
  config.database = environment("LABDESK_DB");
  if (const std::string text = environment("LABDESK_CONTEXT"); !text.empty()) {
    config.context = parse_context_id(text);
    if (!config.context && complaint != nullptr) {
      *complaint = "LABDESK_CONTEXT: not a 32-bit hexadecimal number: \"" + text +
                   "\"; the terminal's context is used";
    }
  }
  config.trace_log = environment("LABDESK_TRACE");
  return config;
}

bool keep_config(const StoreConfig& config) {
  // Looks at what is kept without reading the environment, so a first call answers true whatever
  // database it names.
  const bool new_database = !state.kept || config.database != state.kept->database;
  state.kept = config;
  state.complaint.clear();
  return new_database;
}

StoreConfig kept_config() {
  return kept();
}

const std::string& effective_database() {
  // The reference is into the kept configuration: a later keep_config changes the text behind it.
  return kept().database;
}

bool is_effective_database(const std::string& path) {
  // Compares the texts alone: "./a.db" and "a.db" count as different databases.
  return path == kept().database;
}

const std::string& effective_trace_log() {
  return kept().trace_log;
}

StoreConfig effective_config(std::string* complaint) {
  // Completed in a copy, so kept_config still shows which fields were left out.
  StoreConfig config = kept();
  if (complaint != nullptr) *complaint = state.complaint;
  if (!config.context) config.context = terminal_context();
  if (config.technician_file.empty()) config.technician_file = config.database;
  return config;
}

}  // namespace host::store
