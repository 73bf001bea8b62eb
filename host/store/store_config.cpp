// The stand-in host's configuration and its environment fallbacks.
#include "host/store/store_config.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "host/store/database.h"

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

std::optional<uint32_t> parse_context(const std::string& text) {
  if (text.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text.c_str(), &end, 16);
  if (errno != 0 || end == text.c_str() || *end != '\0' || value > UINT32_MAX) return std::nullopt;
  return static_cast<uint32_t>(value);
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

}  // namespace

void configure(const StoreConfig& config) {
  const bool new_database = config.database != state.configured.database;
  state.configured = config;
  if (new_database) Database::close_shared();
}

std::string effective_database() {
  return state.configured.database.empty() ? environment("LABDESK_DB") : state.configured.database;
}

StoreConfig effective_config() {
  StoreConfig config = state.configured;
  config.database = effective_database();
  if (!config.context) config.context = parse_context(environment("LABDESK_CONTEXT"));
  if (!config.context) config.context = terminal_context();
  if (config.technician_file.empty()) config.technician_file = config.database;
  if (config.trace_log.empty()) config.trace_log = environment("LABDESK_TRACE");
  return config;
}

}  // namespace host::store
