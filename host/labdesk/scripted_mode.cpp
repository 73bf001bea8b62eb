// The scripted run: the desk's screen drawn on the headless driver, the keys
// queued, one lookup called as the desk would call it, and the report.
#include "host/labdesk/scripted_mode.h"

#include <string>
#include <vector>

#include "host/labdesk/desk_screen.h"
#include "host/labdesk/lookup_kinds.h"
#include "host/labdesk/printed_text.h"
#include "host/labdesk/remembering.h"
#include "host/screen/screen_control.h"
#include "host/text/visible_text.h"

namespace labdesk {

int run_scripted(const Options& options, const LookupFunctions& functions, HostRecords& records,
                 const std::string& header, const std::string& host_charset, std::FILE* out) {
  host::screen::HeadlessDriver& driver = host::screen::use_headless();
  DeskScreen screen;
  if (!screen.ok()) {
    // Nothing more is left to do when standard error fails.
    (void)std::fputs("labdesk: the screen could not make the desk's windows\n", stderr);
    return 2;
  }
  screen.set_header(header);
  screen.draw();
  ts_screen_update();
  records.set_message_window(screen.message_window());
  for (const TsKey key : options.keys) driver.push_key(key);

  const LookupKindRow& kind = lookup_kind(options.kind);
  const RememberingCheck check;
  std::uint32_t result = 0;
  {
    const HelpScope help(screen, list_help_line(kind.offers_marked(options.lookup)));
    result = kind.call(functions, records.context(), options.lookup);
  }
  if (const auto failure = check.failure(); failure && result != 0) {
    // Nothing more is left to do when standard error fails.
    (void)std::fprintf(stderr, "labdesk: %s chosen but not remembered: %s: %s\n",
                       std::string(kind.name).c_str(),
                       host::text::visible_text(failure->key).c_str(),
                       host::text::visible_text(failure->reason).c_str());
  }

  // The screen holds stored text in host bytes: each row, and the message,
  // is written in the locale's codeset with its control characters escaped.
  // A write that fails leaves `out`'s error flag set, for the caller to find.
  const PrintedText printed(host_charset);
  if (options.screen) {
    // When no window waited (an exact match, a message instead of a list),
    // the screen as the lookup left it.
    ts_screen_update();
    const std::vector<std::string>& waited = driver.last_wait_lines();
    for (const std::string& line : waited.empty() ? driver.lines() : waited) {
      (void)std::fprintf(out, "%s\n", printed(line).c_str());
    }
  }
  if (const std::string message = screen.message(); !message.empty()) {
    (void)std::fprintf(out, "message: %s\n", printed(message).c_str());
  }
  (void)std::fprintf(out, "result %u\n", static_cast<unsigned>(result));
  records.set_message_window(nullptr);
  return 0;
}

}  // namespace labdesk
