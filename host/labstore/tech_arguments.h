// labstore tech's arguments: which action, the store, and the technician's
// code, name, right and flags as given, each checked here so that a
// backend never sees a value the store would refuse.
#ifndef HOST_LABSTORE_TECH_ARGUMENTS_H
#define HOST_LABSTORE_TECH_ARGUMENTS_H

#include <string>

#include "host/labstore/commands.h"
#include "host/store/technician_changes.h"

namespace labstore {

struct TechArguments {
  bool list = false;  // else `change`
  std::string database;
  host::store::TechnicianChange change;
};

struct ParsedTech {
  TechArguments arguments;
  std::string error;  // "" when usable
};

// `arguments` are those after "tech": add|set|remove|list PATH|URI ...
ParsedTech parse_tech_arguments(const Arguments& arguments);

// The longest name the store keeps, in characters.
inline constexpr std::size_t kLongestTechnicianName = 30;

}  // namespace labstore

#endif
