// labdesk, the demo host: loads the lookup library at run time and offers
// its lookups from a data-entry desk in the terminal, or runs one lookup in
// the scripted mode. Exit status 2: unusable arguments, library or database.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/labdesk/demo_database.h"
#include "host/labdesk/desk_screen.h"
#include "host/labdesk/host_records.h"
#include "host/labdesk/interactive_mode.h"
#include "host/labdesk/library_search.h"
#include "host/labdesk/login.h"
#include "host/labdesk/login_lockout.h"
#include "host/labdesk/options.h"
#include "host/labdesk/scripted_login.h"
#include "host/labdesk/scripted_mode.h"
#include "host/labdesk/session.h"
#include "host/labdesk/terminal_locale.h"
#include "host/text/visible_text.h"
#include "hostapi/common_services.h"
#include "labhost/configured_store.h"
#include "labhost/program_version.h"

namespace {

constexpr int kUnusable = 2;
constexpr int kFailed = 1;

// A message to standard error: paths, arguments and SQLite's reasons may
// hold control characters, shown escaped.
void say(const std::string& message) {
  std::fprintf(stderr, "labdesk: %s\n", host::text::visible_text(message).c_str());
}

int unusable(const std::string& message) {
  say(message);
  return kUnusable;
}

// --db, else LABDESK_DB, else the demo database (made on first use, with a
// notice of where it went).
bool choose_database(const labdesk::Options& options, std::string& path, std::string& notice,
                     std::string& error) {
  if (!options.database.empty()) {
    path = options.database;
    return true;
  }
  if (const char* from_environment = std::getenv("LABDESK_DB");
      from_environment != nullptr && from_environment[0] != '\0') {
    path = from_environment;
    return true;
  }
  const labdesk::DemoDatabase demo = labdesk::ensure_demo_database();
  if (!demo.error.empty()) {
    error = demo.error;
    return false;
  }
  path = demo.path;
  if (demo.created) notice = " Demo database made: " + demo.path + " ";
  if (demo.upgraded) {
    notice = " Demo database upgraded to version " + std::to_string(demo.version) + ": " +
             demo.path + " ";
  }
  return true;
}

// LABDESK_CONTEXT is read as --context is: a value --context would refuse
// is refused, rather than quietly replaced by the terminal's context.
bool check_context_from_environment(const labdesk::Options& options, std::string& error) {
  const char* text = std::getenv("LABDESK_CONTEXT");
  if (options.context || text == nullptr || text[0] == '\0') return true;
  if (host::store::read_context_id(text)) return true;
  error = "LABDESK_CONTEXT: not a 32-bit hexadecimal number: \"" + std::string(text) + "\"";
  return false;
}

// "" when --tech is not given, names no technician (the scripted mode's
// '') or one of the file. With --password-stdin an unknown code is the
// login's to refuse, in the words that do not tell code from password.
std::string unknown_technician(const labdesk::Options& options, labdesk::Session& session) {
  if (!options.tech || options.password_stdin) return "";
  const std::string& code = *options.tech;
  if (code.find_first_not_of(' ') == std::string::npos || session.find_technician(code)) return "";
  return "--tech " + code.substr(0, code.find_last_not_of(' ') + 1) +
         ": no technician has that code in " + session.database();
}

// The release, and which lookup library this labdesk would load: what to
// ask first of an install that does not behave.
int print_version(const labdesk::Options& options) {
  std::string error;
  const auto library = labdesk::find_lookup_library(options.library, error);
  const std::string loaded = library ? library->file() : "none (" + error + ")";
  std::printf("%s\n%s\n", host::store::version_line("labdesk").c_str(),
              host::text::visible_text("lookup library: " + loaded).c_str());
  return 0;
}

int run(const labdesk::Options& options) {
  std::string error;
  if (!check_context_from_environment(options, error)) return unusable(error);
  const auto library = labdesk::find_lookup_library(options.library, error);
  if (!library) return unusable(error);

  std::string database;
  std::string notice;
  if (!choose_database(options, database, notice, error)) return unusable(error);
  if (!notice.empty()) say(notice.substr(1));
  const auto session = labdesk::Session::open(database, options.context, error);
  if (!session) return unusable(error);
  // Read once while the file is sound: the screen and the output are in it.
  std::string host_charset;
  try {
    host_charset = host::store::configured_host_charset();
  } catch (const std::exception& failure) {
    return unusable(failure.what());
  }

  // The terminal's count of failed logins lives in the settings.
  std::optional<host::store::StoreSettings> settings;
  try {
    settings.emplace();
  } catch (const std::exception& failure) {
    return unusable(failure.what());
  }
  labdesk::LoginLockout lockout(*settings, CurrentContextId());
  if (const std::string refusal = unknown_technician(options, *session); !refusal.empty()) {
    return unusable(refusal);
  }

  labdesk::HostRecords records;
  const labdesk::LookupFunctions& functions = library->functions();
  if (!options.scripted) {
    return labdesk::run_interactive(options, functions, records, *session, lockout, notice,
                                    host_charset);
  }
  if (const std::string refusal = labdesk::scripted_login(options, lockout); !refusal.empty()) {
    return unusable(refusal);
  }
  const std::string& tech = *options.tech;
  records.set_tech_code(tech);
  const std::string header = labdesk::header_text(
      labdesk::technician_summary(*session, functions, tech), CurrentContextId());
  return labdesk::run_scripted(options, functions, records, header, host_charset, stdout);
}

}  // namespace

int main(int argc, char** argv) {
  labdesk::adopt_terminal_locale();
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const labdesk::ParsedOptions parsed = labdesk::parse_options(arguments);
  if (!parsed.error.empty()) {
    say(parsed.error);
    std::fputs(parsed.options.scripted ? "(labdesk lookup --help shows its usage)\n"
                                       : "(labdesk --help shows the usage)\n",
               stderr);
    return kUnusable;
  }
  if (parsed.options.help) {
    std::fputs(parsed.options.scripted ? labdesk::lookup_usage_text() : labdesk::usage_text(),
               stdout);
    return 0;
  }
  try {
    if (parsed.options.version) return print_version(parsed.options);
    return run(parsed.options);
  } catch (const std::exception& failure) {
    say(failure.what());
  } catch (...) {
    say("unexpected failure");
  }
  return kFailed;
}
