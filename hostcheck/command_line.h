// lablookup-hostcheck's arguments, read into what the program does.
#ifndef HOSTCHECK_COMMAND_LINE_H
#define HOSTCHECK_COMMAND_LINE_H

#include <span>
#include <string>
#include <string_view>

#include "hostcheck/hostcheck.h"

namespace hostcheck {

enum class Action { kRun, kList, kListStore, kHelp, kVersion, kBadArguments };

struct CommandLine {
  Action action = Action::kRun;
  bool markdown = false;  // --list and --list-store as the documentation's tables
  HostcheckOptions options;
  std::string error;  // with kBadArguments: what was wrong
};

// The arguments after the program's name.
CommandLine read_command_line(std::span<const std::string_view> arguments);

// What --help prints.
std::string usage_text();

}  // namespace hostcheck

#endif
