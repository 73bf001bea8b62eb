// Runs backend_probe through the shell, every argument quoted.
#include "backend_probe.h"

#include <cstdio>

namespace store_test {
namespace {

// The tests' paths and URIs hold no single quote.
std::string quoted(const std::string& text) {
  return "'" + text + "'";
}

}  // namespace

std::string run_backend_probe(const std::string& probe, const std::string& database,
                              const std::string& uri, const std::string& library_folder) {
  std::string command;
  if (!library_folder.empty()) command = "LD_LIBRARY_PATH=" + quoted(library_folder) + " ";
  command += quoted(probe) + " " + quoted(database);
  if (!uri.empty()) command += " " + quoted(uri);
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "cannot run " + command;
  std::string output;
  char buffer[512];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    output.append(buffer, got);
  }
  const int status = pclose(pipe);
  if (status != 0) output += "status " + std::to_string(status);
  return output;
}

}  // namespace store_test
