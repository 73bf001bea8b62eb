// labstore tech add|set|remove|list PATH|URI ...: the technicians without
// SQL. On a server it runs as the store's owner: the desk role may write no
// technician, and the server refuses it (exit 1).
#include <cstdio>
#include <string>
#include <vector>

#include "host/labstore/command_output.h"
#include "host/labstore/commands.h"
#include "host/labstore/tech_arguments.h"
#include "host/store/store_backend.h"

namespace labstore {
namespace {

using host::store::TechnicianChange;
using host::store::TechnicianEntry;

std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// "AMS1  0x20000000  confidential  password     Anna M. Schulz": the name,
// of any width, last.
std::string listing_line(const TechnicianEntry& technician) {
  char flags[16];
  // Ten characters of every 32-bit word fit: nothing is cut to tell of.
  (void)std::snprintf(flags, sizeof flags, "0x%08X", static_cast<unsigned>(technician.flags));
  std::string line = technician.code + "  " + flags + "  ";
  line += technician.confidential_right ? "confidential  " : "-             ";
  line += technician.has_password ? "password     " : "no password  ";
  return trimmed(line + technician.name);
}

const char* done_word(TechnicianChange::Kind kind) {
  switch (kind) {
    case TechnicianChange::Kind::kAdd:
      return "added";
    case TechnicianChange::Kind::kSet:
      return "changed";
    case TechnicianChange::Kind::kRemove:
      return "removed";
  }
  return "";
}

}  // namespace

int tech_command(const Arguments& arguments) {
  const ParsedTech parsed = parse_tech_arguments(arguments);
  if (!parsed.error.empty()) return usage_error(parsed.error);
  const TechArguments& tech = parsed.arguments;
  const host::store::StoreBackend& backend = host::store::backend_for(tech.database);
  if (tech.list) {
    std::vector<TechnicianEntry> technicians;
    if (const int status = outcome_status(backend.list_technicians(tech.database, technicians));
        status != 0) {
      return status;
    }
    for (const TechnicianEntry& technician : technicians) say(stdout, listing_line(technician));
    return 0;
  }
  if (const int status = outcome_status(backend.change_technician(tech.database, tech.change));
      status != 0) {
    return status;
  }
  say(stdout, backend.shown(tech.database) + ": technician " + trimmed(tech.change.code) + " " +
                  done_word(tech.change.kind));
  return 0;
}

}  // namespace labstore
