// Options may come in any order; a value follows its option as the next
// argument or after '='.
#include "hostcheck/command_line.h"

#include <algorithm>
#include <optional>

namespace hostcheck {
namespace {

// --name=value or --name value; nullopt when `argument` is not `name`.
std::optional<std::string> value_of(std::string_view name, std::span<const std::string_view> args,
                                    std::size_t& index, std::string& error) {
  const std::string_view argument = args[index];
  if (argument == name) {
    // The empty string returned here is still a value, not nullopt, so the caller stops at this
    // option and keeps this message instead of trying the next option and calling the argument
    // unknown.
    if (index + 1 >= args.size()) {
      error = std::string(name) + " needs a value";
      return std::string();
    }
    // Moves the caller's index too, so its loop does not read the value as an option. The next
    // argument is taken whatever it looks like, even if it starts with "--".
    return std::string(args[++index]);
  }
  // The length is tested before the character after the name is read. For "--only=a", '=' is at 6
  // and the value starts at 7; "--onlya" does not match.
  if (argument.starts_with(name) && argument.size() > name.size() && argument[name.size()] == '=') {
    return std::string(argument.substr(name.size() + 1));
  }
  return std::nullopt;
}

// --only sample_store,text_screen: each a name the kit checks.
void add_only(const std::string& list, HostcheckOptions& options, std::string& error) {
  const std::vector<std::string>& known = checked_libraries();
  std::size_t start = 0;
  // With <=, the piece after a final comma is looked at too, so "text_screen," is refused for its
  // empty last name. An empty list is refused the same way.
  while (start <= list.size()) {
    // No further comma means the piece runs to the end. In "sample_store,text_screen" the pieces
    // end at 12 and 24; start then becomes 25, past the size of 24, and the loop ends.
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string name = list.substr(start, comma - start);
    if (std::find(known.begin(), known.end(), name) == known.end()) {
      error = "--only: no host library '" + name + "' (see --help)";
      // Names before the unknown one stay in options.only; the error makes the caller answer
      // kBadArguments.
      return;
    }
    // Repeated --only options add to the same list, and a name given twice is kept twice.
    options.only.push_back(name);
    start = comma + 1;
  }
}

}  // namespace

CommandLine read_command_line(std::span<const std::string_view> args) {
  CommandLine line;
  bool list = false;
  bool list_store = false;
  // Stops at the first error, so that is the one shown.
  for (std::size_t index = 0; index < args.size() && line.error.empty(); ++index) {
    const std::string_view argument = args[index];
    // Help and version return at once: later arguments are not read and the checks on combinations
    // are skipped. An error in an earlier argument still comes first.
    if (argument == "--help" || argument == "-h") {
      line.action = Action::kHelp;
      return line;
    }
    if (argument == "--version") {
      line.action = Action::kVersion;
      return line;
    }
    if (argument == "--list") {
      list = true;
    } else if (argument == "--list-store") {
      list_store = true;
    } else if (argument == "--markdown") {
      line.markdown = true;
    } else if (argument == "--press-keys" || argument == "--host-keys") {
      const ScreenKeys keys =
          argument == "--press-keys" ? ScreenKeys::kPressed : ScreenKeys::kHostSupplied;
      // Giving the same key option twice is accepted; only a mix of the two is an error.
      if (line.options.screen_keys != ScreenKeys::kNone && line.options.screen_keys != keys) {
        line.error = "--press-keys and --host-keys: one at a time";
      }
      line.options.screen_keys = keys;
    } else if (auto library = value_of("--library", args, index, line.error)) {
      // "--library=" gets this message, while a --library at the very end keeps the one from
      // value_of.
      if (line.error.empty() && library->empty()) line.error = "--library needs a file";
      line.options.libraries.push_back(*library);
    } else if (auto only = value_of("--only", args, index, line.error)) {
      if (line.error.empty()) add_only(*only, line.options, line.error);
    } else {
      line.error = "unknown argument '" + std::string(argument) + "' (see --help)";
    }
  }
  // Combinations are judged after the loop, since --markdown may come before the --list it belongs
  // to.
  if (line.error.empty() && list && list_store)
    line.error = "--list and --list-store: one at a time";
  if (line.error.empty() && line.markdown && !list && !list_store) {
    line.error = "--markdown goes with --list or --list-store";
  }
  // An error outranks a list request. With neither, the action keeps its initial value.
  if (!line.error.empty()) {
    line.action = Action::kBadArguments;
  } else if (list) {
    line.action = Action::kList;
  } else if (list_store) {
    line.action = Action::kListStore;
  }
  return line;
}

std::string usage_text() {
  std::string names;
  // Taken from the same list add_only accepts, so the help text and the option agree.
  for (const std::string& name : checked_libraries()) names += "\n    " + name;
  // Neighbouring literals join before any + is applied, so each + needs a std::string on one side;
  // that is why kScreenKeySequence is wrapped in one.
  return "usage: lablookup-hostcheck [--library FILE]... [--press-keys | --host-keys]\n"
         "                           [--only LIBRARY,...]\n"
         "       lablookup-hostcheck --list [--markdown]\n"
         "       lablookup-hostcheck --list-store [--markdown]\n"
         "       lablookup-hostcheck --help | --version\n"
         "\n"
         "Checks a host's libraries against what the lookup library relies on, on the\n"
         "test store the host was pointed at, and prints one line a check, then\n"
         "'N passed, M failed'.\n"
         "\n"
         "  --library FILE   load the host library FILE (in the order given); without\n"
         "                   one, the functions are looked for in this process\n"
         "  --press-keys     run the screen's windows on this terminal, a person pressing\n"
         "                   the keys each names (" +
         std::string(kScreenKeySequence) +
         " in all)\n"
         "  --host-keys      the host's screen library supplies those keys itself (our\n"
         "                   stand-in: LABHOST_SCREEN_KEYS); with neither, the checks\n"
         "                   of the screen's runs fail unrun\n"
         "  --only LIBRARY,...  check these host libraries only:" +
         names +
         "\n"
         "  --list           print every promise checked, with what breaks without it\n"
         "  --list-store     print the content the test store must hold\n"
         "  --markdown       with --list or --list-store: as markdown tables\n"
         "  --help           print this text\n"
         "  --version        print the version\n"
         "\n"
         "Exit status: 0 when every check passed, 1 when one failed, a library would\n"
         "not load or a function is missing, 2 for bad arguments.\n";
}

}  // namespace hostcheck
