// labstore's program but main(), which hands it its parameters: the command
// by its name, a backend out of reach said once, --version and --help.
#include "host/labstore/commands.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "host/labstore/command_output.h"
#include "host/labstore/command_progress.h"
#include "host/store/shared_connection.h"
#include "host/store/store_config.h"
#include "host/store/store_redaction.h"
#include "labhost/program_version.h"

namespace labstore {

Parameters parameters_from_environment() {
  Parameters parameters;
  // The store's reports go to the trace log LABDESK_TRACE names, as a
  // desk's do.
  if (const char* trace_log = std::getenv("LABDESK_TRACE")) parameters.trace_log = trace_log;
  return parameters;
}

int run_labstore(const Arguments& arguments, const Parameters& parameters) {
  host::store::StoreConfig config;
  config.trace_log = parameters.trace_log;
  host::store::configure(config);
  if (arguments.empty()) return usage_error("no command");
  const std::string_view command = arguments[0];
  Arguments rest(arguments.begin() + 1, arguments.end());
  // Taken by every command; only the long ones have progress to show.
  const ProgressSettings progress{take_progress_options(rest), parameters.clock};
  try {
    if (command == "create") return create_command(rest);
    if (command == "demo") return demo_command(rest, progress, parameters.hash_cost);
    if (command == "check") return check_command(rest, progress);
    if (command == "passwd") return passwd_command(rest, parameters.hash_cost);
    if (command == "upgrade") return upgrade_command(rest, progress);
    if (command == "roles") return roles_command(rest);
    if (command == "tech") return tech_command(rest);
    if (command == "switch") return switch_command(rest);
  } catch (const std::exception& failure) {
    // A backend out of reach (its module not installed), said without the
    // URI, which may carry a password.
    say(stderr, std::string("labstore: ") + failure.what());
    return kFailed;
  }
  if (command == "--version") {
    if (!rest.empty()) return usage_error("--version takes nothing more");
    std::printf("%s\n", host::store::version_line("labstore").c_str());
    return 0;
  }
  if (command == "--help" || command == "-h" || command == "help") {
    print_usage(stdout);
    return 0;
  }
  // A URI put first, as if it were a command, is shown without its password.
  return usage_error("unknown command " + host::store::shown_database(std::string(command)));
}

}  // namespace labstore
