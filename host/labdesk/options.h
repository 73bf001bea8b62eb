// labdesk's command line: the interactive desk, or one scripted lookup
// (`labdesk lookup KIND [options]`) on a virtual screen.
#ifndef HOST_LABDESK_OPTIONS_H
#define HOST_LABDESK_OPTIONS_H

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/labdesk/lookup_kinds.h"
#include "hostapi/text_screen.h"

namespace labdesk {

struct Options {
  bool help = false;
  bool version = false;   // --version: the release, and the lookup library labdesk would load
  bool scripted = false;  // `lookup KIND`
  LookupKind kind = LookupKind::kSample;
  bool open = false;             // --open KIND: the desk opens that lookup at its start
  bool exit_after_open = false;  // --exit-after-open: and ends once it closes
  bool mouse = true;             // --no-mouse: the terminal keeps the mouse for its selection

  // --db, else LABDESK_DB (main() reads the environment); "" = the demo database
  std::string database;
  std::string library;              // --library; "" = search (library_search.h)
  std::optional<uint32_t> context;  // --context, else LABDESK_CONTEXT; none = the terminal's
  std::string trace_log;            // LABDESK_TRACE; "" = none
  // The samples a demo database made now holds (desk_main.h's parameters,
  // not an option); none: the demo generator's default.
  std::optional<int64_t> demo_samples;
  // --tech, blank-padded to 4. The desk: a technician of the file, none = the
  // login window. The scripted mode needs it; 4 blanks there: no technician.
  std::optional<std::string> tech;
  bool password_stdin = false;  // --password-stdin: --tech's password, a line of standard input

  // The lookup's arguments (scripted mode, or the desk's --open); --text ""
  // passes an empty text, not none.
  LookupArguments lookup;
  std::vector<TsKey> keys;
  bool screen = false;
};

struct ParsedOptions {
  Options options;
  std::string error;  // "" when the arguments are usable
};

ParsedOptions parse_options(std::span<const std::string_view> arguments);

// `labdesk --help`: the desk and the scripted mode.
const char* usage_text();
// `labdesk lookup --help`: the scripted mode alone.
const char* lookup_usage_text();

}  // namespace labdesk

#endif
