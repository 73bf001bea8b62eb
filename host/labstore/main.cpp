// labstore: makes host databases for the stand-in host store, SQLite files or
// databases on a PostgreSQL server, empty (create) or filled with demo
// content (demo), checks them (check), upgrades them (upgrade), sets
// technicians' passwords (passwd) and a server store's roles (roles). Only
// passwd and roles change an existing store, and a store create or demo
// makes appears only when complete. demo, check and upgrade show their
// progress on standard error (command_progress.h); the others are quick.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "host/labstore/command_output.h"
#include "host/labstore/command_progress.h"
#include "host/labstore/commands.h"
#include "host/store/shared_connection.h"
#include "host/store/store_config.h"
#include "labhost/program_version.h"

int main(int argc, char** argv) {
  using namespace labstore;
  // The environment, read here once: the store's reports go to the trace
  // log LABDESK_TRACE names, as a desk's do; the store reads none itself.
  host::store::StoreConfig config;
  if (const char* trace_log = std::getenv("LABDESK_TRACE")) config.trace_log = trace_log;
  host::store::configure(config);
  const Arguments arguments(argv + 1, argv + argc);
  if (arguments.empty()) return usage_error("no command");
  const std::string_view command = arguments[0];
  Arguments rest(arguments.begin() + 1, arguments.end());
  // Taken by every command; only the long ones have progress to show.
  const host::progress::ProgressChoice progress = take_progress_options(rest);
  try {
    if (command == "create") return create_command(rest);
    if (command == "demo") return demo_command(rest, progress);
    if (command == "check") return check_command(rest, progress);
    if (command == "passwd") return passwd_command(rest);
    if (command == "upgrade") return upgrade_command(rest, progress);
    if (command == "roles") return roles_command(rest);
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
  return usage_error("unknown command " + std::string(command));
}
