// The stand-in host's configuration and its environment fallbacks.
#include "host/store/store_config.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace host::store {
namespace {

struct ConfigState {
  StoreConfig configured;
  std::optional<uint32_t> terminal;  // the terminal's hash, worked out once
};
ConfigState state;

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// FNV-1a over the terminal's name: the same terminal, the same context.
uint32_t terminal_context() {
  if (state.terminal) return *state.terminal;
  const char* name = isatty(STDIN_FILENO) ? ttyname(STDIN_FILENO) : nullptr;
  const std::string_view terminal = name != nullptr ? name : "no terminal";
  uint32_t hash = 2166136261u;
  for (const char c : terminal) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  state.terminal = hash;
  return hash;
}

// LABDESK_CONTEXT when it is set; an unreadable one is not used, and said.
std::optional<uint32_t> context_from_environment(std::string* complaint) {
  const std::string text = environment("LABDESK_CONTEXT");
  if (text.empty()) return std::nullopt;
  const std::optional<uint32_t> context = parse_context_id(text);
  if (!context && complaint != nullptr) {
    *complaint = "LABDESK_CONTEXT: not a 32-bit hexadecimal number: \"" + text +
                 "\"; the terminal's context is used";
  }
  return context;
}

}  // namespace

std::optional<uint32_t> parse_context_id(std::string_view text) {
  if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
  if (text.empty() || text.size() > 8) return std::nullopt;
  uint32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, 16);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

bool keep_config(const StoreConfig& config) {
  const bool new_database = config.database != state.configured.database;
  state.configured = config;
  return new_database;
}

std::string effective_database() {
  return state.configured.database.empty() ? environment("LABDESK_DB") : state.configured.database;
}

bool is_effective_database(const std::string& path) {
  if (!state.configured.database.empty()) return path == state.configured.database;
  const char* value = std::getenv("LABDESK_DB");
  return path == (value != nullptr ? value : "");
}

std::string effective_trace_log() {
  return state.configured.trace_log.empty() ? environment("LABDESK_TRACE")
                                            : state.configured.trace_log;
}

StoreConfig effective_config(std::string* complaint) {
  StoreConfig config = state.configured;
  config.database = effective_database();
  if (!config.context) config.context = context_from_environment(complaint);
  if (!config.context) config.context = terminal_context();
  if (config.technician_file.empty()) config.technician_file = config.database;
  config.trace_log = effective_trace_log();
  return config;
}

}  // namespace host::store
