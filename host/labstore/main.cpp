// labstore: makes host databases for the stand-in host store, SQLite files or
// databases on a PostgreSQL server, empty (create) or filled with demo
// content (demo), checks them (check), upgrades them (upgrade), sets
// technicians' passwords (passwd) and a server store's roles (roles). Only
// passwd and roles change an existing store, and a store create or demo
// makes appears only when complete. demo, check and upgrade show their
// progress on standard error (labstore_progress.h); the others are quick.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/demo/demo_generator.h"
#include "host/labstore/command_progress.h"
#include "host/labstore/passwd.h"
#include "host/store/open_connection.h"
#include "host/store/postgresql/pg_module.h"
#include "host/store/postgresql/pg_text.h"
#include "host/store/sqlite/database_builder.h"
#include "host/store/sqlite/database_check.h"
#include "host/store/sqlite/schema_upgrade.h"
#include "host/text/visible_text.h"
#include "labhost/program_version.h"
#if defined(LABSTORE_POSTGRESQL)
#include "host/store/postgresql/pg_loader.h"
#include "host/store/store_error.h"
#endif

namespace {

constexpr int kBadArguments = 2;
constexpr int kFailed = 1;

// One line to `out`: paths, arguments and SQLite's reasons may hold
// control characters, shown escaped.
void say(std::FILE* out, const std::string& line) {
  std::fprintf(out, "%s\n", host::text::visible_text(line).c_str());
}

constexpr const char* kUsage =
    "usage: labstore create PATH|URI\n"
    "       labstore demo PATH|URI [--seed N] [--samples N] [--passwords]\n"
    "       labstore check PATH|URI\n"
    "       labstore passwd PATH|URI CODE\n"
    "       labstore upgrade PATH|URI\n"
    "       labstore roles URI OWNER DESK\n"
    "       labstore --version | --help\n"
    "Every command takes --progress and --no-progress among its arguments.\n"
    "A PATH is a SQLite file; a URI (postgresql:// or postgres://) a database on a\n"
    "PostgreSQL server, libpq's environment variables (PGHOST, PGPASSWORD, ...)\n"
    "filling in what it leaves out.\n"
    "create makes an empty host database; demo fills a new one with demo content\n"
    "(default seed 1, %lld samples, from %lld to %lld), its technicians without\n"
    "passwords, or with --passwords each with its code in lower case (ams1). Neither\n"
    "overwrites a file, nor touches a database that holds any of the store's tables\n"
    "or whose encoding is not UTF8; on a server each runs in one transaction.\n"
    "check reports whether PATH or URI is a sound host database (exit 0) or not\n"
    "(exit 1), and changes nothing.\n"
    "passwd sets the password of technician CODE, asked twice without echo on a\n"
    "terminal, else one line of standard input; an empty one clears it. Only an\n"
    "Argon2id hash (libsodium, interactive cost) is stored. Exit 2: refused\n"
    "(unusable file, unknown CODE, the two differ), 1: not written.\n"
    "upgrade brings a host database of an earlier version (1 or 2) to this version\n"
    "in one transaction: exit 0 done, or one of this version, which needs nothing\n"
    "(a store on a server has no other); 1 reading or writing it failed (a full\n"
    "disk), the store as it was; 2 not a host database of an earlier version.\n"
    "roles, run by the server's superuser after create, makes the roles OWNER and\n"
    "DESK where missing, gives OWNER the database and its tables, and lets DESK\n"
    "read every table and write only the settings (exit 1: not done).\n"
    "--version prints the release and the lookup library's SONAME it belongs with.\n"
    "demo, check and upgrade show a progress line on standard error while they run\n"
    "past a second, when it is a terminal (--progress: always, --no-progress:\n"
    "never); the other commands are quick and show none.\n"
    "For tests only: LABSTORE_TEST_ONLY_MINIMUM_COST=1 hashes at the minimum cost;\n"
    "LABSTORE_TEST_ONLY_PROGRESS_AT_ONCE=1 shows the progress line from the start.\n";

int usage_error(const std::string& message) {
  say(stderr, "labstore: " + message);
  std::fprintf(stderr, kUsage, static_cast<long long>(host::store::kDefaultDemoSamples),
               static_cast<long long>(host::store::kMinimumDemoSamples),
               static_cast<long long>(host::store::kMaximumDemoSamples));
  return kBadArguments;
}

// The whole text as a decimal number, or none.
template <typename Number>
std::optional<Number> parse_number(std::string_view text) {
  Number value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// Exit status 2 for a file that is there already, so scripts can tell it apart.
bool refuse_existing(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return false;
  say(stderr, "labstore: " + path + ": already exists; nothing was changed");
  return true;
}

// A build that failed because another made the file meanwhile is refused
// as one that found it there.
int build_failed(const std::string& path, const std::string& error) {
  say(stderr, "labstore: " + error);
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored)) ? kBadArguments
                                                                                 : kFailed;
}

// A database as messages name it: a URI without its password.
std::string shown(const std::string& database) {
  return host::store::is_postgresql_uri(database)
             ? host::store::postgresql::uri_without_password(database)
             : database;
}

// labstore's commands on server stores, in the PostgreSQL backend's module
// (loaded on the first URI, so that a SQLite file never maps libpq); none
// when this build or this installation has no PostgreSQL support, said
// without the URI, which may carry a password.
const host::store::PgFunctions* server_commands() {
#if defined(LABSTORE_POSTGRESQL)
  try {
    return &host::store::pg_module_functions();
  } catch (const host::store::StoreError& error) {
    say(stderr, std::string("labstore: ") + error.what());
  }
#else
  say(stderr, "labstore: this build has no PostgreSQL support");
#endif
  return nullptr;
}

int build_outcome(const host::store::postgresql::StoreBuild& build) {
  using host::store::postgresql::BuildResult;
  if (build.result == BuildResult::kDone) return 0;
  say(stderr, "labstore: " + build.message);
  return build.result == BuildResult::kRefused ? kBadArguments : kFailed;
}

int create_on_server(const std::string& uri) {
  const host::store::PgFunctions* server = server_commands();
  if (server == nullptr) return kFailed;
  if (const int status = build_outcome(server->create_store(uri)); status != 0) return status;
  say(stdout, shown(uri) + ": empty host database created");
  return 0;
}

int create_command(const std::vector<std::string_view>& arguments) {
  if (arguments.size() != 1) return usage_error("create takes exactly one PATH or URI");
  const std::string path(arguments[0]);
  if (host::store::is_postgresql_uri(path)) return create_on_server(path);
  if (refuse_existing(path)) return kBadArguments;
  if (const std::string error = host::store::create_database_file(path); !error.empty()) {
    return build_failed(path, error);
  }
  say(stdout, path + ": empty host database created");
  return 0;
}

int demo_command(const std::vector<std::string_view>& arguments,
                 host::progress::ProgressChoice progress_choice) {
  std::optional<std::string> path;
  host::store::DemoOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--passwords") {
      options.passwords = labstore::hash_cost();
    } else if (argument == "--seed" || argument == "--samples") {
      if (i + 1 == arguments.size()) return usage_error(std::string(argument) + " needs a number");
      const std::string_view value = arguments[++i];
      if (argument == "--seed") {
        const auto seed = parse_number<uint64_t>(value);
        if (!seed)
          return usage_error("--seed: not a number from 0 to 2^64-1: " + std::string(value));
        options.seed = *seed;
      } else {
        const auto samples = parse_number<int64_t>(value);
        if (!samples) return usage_error("--samples: not a number: " + std::string(value));
        options.samples = *samples;
      }
    } else if (argument.starts_with("-")) {
      return usage_error("unknown option " + std::string(argument));
    } else if (path) {
      return usage_error("demo takes one PATH or URI");
    } else {
      path = std::string(argument);
    }
  }
  if (!path) return usage_error("demo needs a PATH or URI");
  if (const std::string error = host::store::check_demo_options(options); !error.empty()) {
    return usage_error(error);
  }
  const bool on_server = host::store::is_postgresql_uri(*path);
  if (!on_server && refuse_existing(*path)) return kBadArguments;
  const auto start = std::chrono::steady_clock::now();
  const host::store::PgFunctions* server = nullptr;
  if (on_server && (server = server_commands()) == nullptr) return kFailed;
  host::store::DemoSummary summary;
  labstore::CommandProgress progress(progress_choice);
  if (on_server) {
    const host::store::postgresql::StoreBuild build =
        server->generate_demo_store(*path, options, &summary, progress.work());
    progress.finish();
    if (const int status = build_outcome(build); status != 0) return status;
  } else {
    const std::string error =
        host::store::generate_demo_database(*path, options, &summary, progress.work());
    progress.finish();
    if (!error.empty()) return build_failed(*path, error);
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  char counts[160];
  std::snprintf(
      counts, sizeof counts,
      ": %lld patients, %lld samples, %lld sample procedures, %lld visits (seed %llu, %.2f s)",
      static_cast<long long>(summary.patients), static_cast<long long>(summary.samples),
      static_cast<long long>(summary.sample_procs), static_cast<long long>(summary.visits),
      static_cast<unsigned long long>(options.seed), took.count());
  say(stdout, shown(*path) + counts);
  if (options.passwords)
    say(stdout, shown(*path) + ": each technician's password is its code in lower case");
  return 0;
}

int passwd_command(const std::vector<std::string_view>& arguments) {
  if (arguments.size() != 2) return usage_error("passwd takes a PATH or URI and a technician CODE");
  const std::string_view code = arguments[1];
  if (code.empty() || code.size() > 4 || code.find_first_not_of(' ') == std::string_view::npos) {
    return usage_error("passwd: a technician CODE has 1 to 4 characters");
  }
  std::string padded(code);
  padded.resize(4, ' ');
  return labstore::set_password(std::string(arguments[0]), padded);
}

int check_command(const std::vector<std::string_view>& arguments,
                  host::progress::ProgressChoice progress_choice) {
  if (arguments.size() != 1) return usage_error("check takes exactly one PATH or URI");
  const std::string database(arguments[0]);
  const bool on_server = host::store::is_postgresql_uri(database);
  const host::store::PgFunctions* server = nullptr;
  if (on_server && (server = server_commands()) == nullptr) return kFailed;
  labstore::CommandProgress progress(progress_choice);
  const host::store::DatabaseCheck check =
      on_server ? server->check_store(database, progress.work())
                : host::store::check_database(database, progress.work());
  progress.finish();
  for (const std::string& finding : check.findings) say(stdout, finding);
  return check.sound ? 0 : kFailed;
}

int upgrade_command(const std::vector<std::string_view>& arguments,
                    host::progress::ProgressChoice progress_choice) {
  if (arguments.size() != 1) return usage_error("upgrade takes exactly one PATH or URI");
  const std::string database(arguments[0]);
  const bool on_server = host::store::is_postgresql_uri(database);
  const host::store::PgFunctions* server = nullptr;
  if (on_server && (server = server_commands()) == nullptr) return kFailed;
  labstore::CommandProgress progress(progress_choice);
  const host::store::UpgradeOutcome outcome =
      on_server ? server->upgrade_store(database, progress.work())
                : host::store::upgrade_schema(database, progress.work());
  progress.finish();
  switch (outcome.result) {
    case host::store::UpgradeResult::kDone:
    case host::store::UpgradeResult::kAlreadyCurrent:
      say(stdout, outcome.message);
      return 0;
    case host::store::UpgradeResult::kFailed:
      say(stderr, "labstore: " + outcome.message);
      return kFailed;
    case host::store::UpgradeResult::kNotAnEarlierVersion:
      break;
  }
  say(stderr, "labstore: " + outcome.message);
  return 2;
}

int roles_command(const std::vector<std::string_view>& arguments) {
  if (arguments.size() != 3) return usage_error("roles takes a URI, an OWNER and a DESK role");
  const std::string uri(arguments[0]);
  if (!host::store::is_postgresql_uri(uri)) return usage_error("roles: not a PostgreSQL URI");
  const host::store::PgFunctions* server = server_commands();
  if (server == nullptr) return kFailed;
  if (const std::string error =
          server->set_up_store_roles(uri, std::string(arguments[1]), std::string(arguments[2]));
      !error.empty()) {
    say(stderr, "labstore: " + error);
    return kFailed;
  }
  say(stdout, shown(uri) + ": owner " + std::string(arguments[1]) + " and desk " +
                  std::string(arguments[2]) + " set up");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  if (arguments.empty()) return usage_error("no command");
  const std::string_view command = arguments[0];
  std::vector<std::string_view> rest(arguments.begin() + 1, arguments.end());
  // Taken by every command; only the long ones have progress to show.
  const host::progress::ProgressChoice progress = labstore::take_progress_options(rest);
  if (command == "create") return create_command(rest);
  if (command == "demo") return demo_command(rest, progress);
  if (command == "check") return check_command(rest, progress);
  if (command == "passwd") return passwd_command(rest);
  if (command == "upgrade") return upgrade_command(rest, progress);
  if (command == "roles") return roles_command(rest);
  if (command == "--version") {
    if (!rest.empty()) return usage_error("--version takes nothing more");
    std::printf("%s\n", host::store::version_line("labstore").c_str());
    return 0;
  }
  if (command == "--help" || command == "-h" || command == "help") {
    std::printf(kUsage, static_cast<long long>(host::store::kDefaultDemoSamples),
                static_cast<long long>(host::store::kMinimumDemoSamples),
                static_cast<long long>(host::store::kMaximumDemoSamples));
    return 0;
  }
  return usage_error("unknown command " + std::string(command));
}
