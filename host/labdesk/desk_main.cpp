// labdesk's program but main(), which hands it its parameters: the options
// and the environment read once, then the desk or the scripted mode. Exit
// status 2: unusable arguments, library or database.
#include "host/labdesk/desk_main.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/labdesk/demo_database.h"
#include "host/labdesk/desk_screen.h"
#include "host/labdesk/desk_store.h"
#include "host/labdesk/host_records.h"
#include "host/labdesk/interactive_mode.h"
#include "host/labdesk/library_search.h"
#include "host/labdesk/login.h"
#include "host/labdesk/options.h"
#include "host/labdesk/scripted_login.h"
#include "host/labdesk/scripted_mode.h"
#include "host/labdesk/session.h"
#include "host/labdesk/terminal_locale.h"
#include "host/progress/progress_line.h"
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
  // Nothing more is left to do when standard error fails.
  (void)std::fprintf(stderr, "labdesk: %s\n", host::text::visible_text(message).c_str());
}

// What a run printed on standard output, flushed and checked once: a write
// that failed (a full disk) sets the stream's error flag, and a usage or a
// result line cut short must not leave exit 0 behind it.
int after_output(int status) {
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return status;
  say("standard output could not be written");
  return status == 0 ? kFailed : status;
}

int unusable(const std::string& message) {
  say(message);
  return kUnusable;
}

// The demo database for the scripted mode, made (or upgraded) on first use
// with the progress line on standard error when that is a terminal, and a
// notice of where it went there.
labdesk::DemoDatabase prepare_demo_for_script(const labdesk::Options& options) {
  if (!host::progress::shows_progress(host::progress::ProgressChoice::kGuess, STDERR_FILENO)) {
    return labdesk::ensure_demo_database(host::progress::no_progress(), options.demo_samples);
  }
  host::progress::StandardErrorDisplay display;
  host::progress::ProgressLine line(display, [] { return std::chrono::steady_clock::now(); });
  labdesk::DemoDatabase demo = labdesk::ensure_demo_database(line, options.demo_samples);
  line.finish();
  return demo;
}

// The environment, read here once into `options`: LABDESK_DB where --db is
// not given, LABDESK_CONTEXT where --context is not, LABDESK_TRACE. A
// LABDESK_CONTEXT --context would refuse is refused, rather than quietly
// replaced by the terminal's context. "" when usable, else why not.
std::string read_environment(labdesk::Options& options) {
  const auto variable = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value != nullptr ? value : "");
  };
  if (options.database.empty()) options.database = variable("LABDESK_DB");
  if (const std::string text = variable("LABDESK_CONTEXT"); !options.context && !text.empty()) {
    options.context = host::store::read_context_id(text);
    if (!options.context)
      return "LABDESK_CONTEXT: not a 32-bit hexadecimal number: \"" + text + "\"";
  }
  options.trace_log = variable("LABDESK_TRACE");
  return "";
}

// The release, and which lookup library this labdesk would load: what to
// ask first of an install that does not behave.
int print_version(const labdesk::Options& options) {
  std::string error;
  const auto library = labdesk::find_lookup_library(options.library, error);
  const std::string loaded = library ? library->file() : "none (" + error + ")";
  // Its write errors are after_output's to find.
  (void)std::printf("%s\n%s\n", host::store::version_line("labdesk").c_str(),
                    host::text::visible_text("lookup library: " + loaded).c_str());
  return after_output(0);
}

int run(const labdesk::Options& options) {
  std::string error;
  const auto library = labdesk::find_lookup_library(options.library, error);
  if (!library) return unusable(error);
  labdesk::HostRecords records;
  const labdesk::LookupFunctions& functions = library->functions();
  std::string database = options.database;
  if (!options.scripted) return labdesk::run_interactive(options, functions, records, database);

  if (database.empty()) {
    const labdesk::DemoDatabase demo = prepare_demo_for_script(options);
    if (!demo.error.empty()) return unusable(demo.error);
    database = demo.path;
    if (const std::string notice = labdesk::demo_notice(demo); !notice.empty()) {
      say(notice.substr(1));
    }
  }
  const auto store = labdesk::open_desk_store(options, database, error);
  if (!store) return unusable(error);
  if (const std::string refusal = labdesk::scripted_login(options); !refusal.empty()) {
    return unusable(refusal);
  }
  const std::string& tech = *options.tech;
  records.set_tech_code(tech);
  const std::string header = labdesk::header_text(
      labdesk::technician_summary(*store->session, functions, tech), CurrentContextId());
  return after_output(
      labdesk::run_scripted(options, functions, records, header, store->host_charset, stdout));
}

}  // namespace

int labdesk::desk_main(int argc, char** argv, const DeskParameters& parameters) {
  labdesk::adopt_terminal_locale();
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const labdesk::ParsedOptions parsed = labdesk::parse_options(arguments);
  if (!parsed.error.empty()) {
    say(parsed.error);
    // Standard error, as say()'s: nothing more is left to do when it fails.
    (void)std::fputs(parsed.options.scripted ? "(labdesk lookup --help shows its usage)\n"
                                             : "(labdesk --help shows the usage)\n",
                     stderr);
    return kUnusable;
  }
  if (parsed.options.help) {
    // Its write errors are after_output's to find.
    (void)std::fputs(parsed.options.scripted ? labdesk::lookup_usage_text() : labdesk::usage_text(),
                     stdout);
    return after_output(0);
  }
  try {
    if (parsed.options.version) return print_version(parsed.options);
    labdesk::Options options = parsed.options;
    options.demo_samples = parameters.demo_samples;
    if (const std::string error = read_environment(options); !error.empty()) return unusable(error);
    // The whole configuration but the database, before the store is first
    // asked anything: it reads no environment of its own.
    host::store::configure_program_store(
        {.context = options.context, .trace_log = options.trace_log});
    return run(options);
  } catch (const std::exception& failure) {
    say(failure.what());
  } catch (...) {
    say("unexpected failure");
  }
  return kFailed;
}
