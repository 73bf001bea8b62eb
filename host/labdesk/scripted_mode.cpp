// The scripted run: the desk's screen drawn on the headless driver, the keys
// queued, one lookup called as the desk would call it, and the report.
#include "host/labdesk/scripted_mode.h"

#include <string>
#include <vector>

#include "host/labdesk/desk_screen.h"
#include "host/labdesk/printed_text.h"
#include "host/labdesk/remembering.h"
#include "host/screen/screen_control.h"
#include "host/text/visible_text.h"

namespace labdesk {

std::uint32_t run_lookup(const Options& options, const LookupFunctions& functions,
                         const HostRecords& records) {
  const char* text = options.text_given ? options.text.c_str() : nullptr;
  const auto length = static_cast<std::int32_t>(options.text.size());
  const void* context = records.context();
  switch (options.kind) {
    case LookupKind::kSample:
      return functions.lookup_sample(context, options.include_marked ? 1 : 0, text, length,
                                     options.search_first ? 1 : 0);
    case LookupKind::kPatientName:
      return functions.lookup_patient_name(context, text, length);
    case LookupKind::kPatientPid:
      return functions.lookup_patient_PID(context, text, length, options.search_first ? 1 : 0);
    case LookupKind::kPatientSample:
      return functions.lookup_patient_sample(context, options.patient, options.selector,
                                             options.mode);
    case LookupKind::kVisit:
      return functions.lookup_patient_visit(context, options.patient);
  }
  return 0;
}

std::string_view list_help(const Options& options) {
  // lookup_patient_sample's selector 1 leaves marked samples out.
  const bool offers_marked = (options.kind == LookupKind::kSample && options.include_marked) ||
                             (options.kind == LookupKind::kPatientSample && options.selector != 1);
  return list_help_line(offers_marked);
}

int run_scripted(const Options& options, const LookupFunctions& functions, HostRecords& records,
                 const std::string& header, const std::string& host_charset, std::FILE* out) {
  host::screen::HeadlessDriver& driver = host::screen::use_headless();
  DeskScreen screen;
  if (!screen.ok()) {
    std::fprintf(stderr, "labdesk: the screen could not make the desk's windows\n");
    return 2;
  }
  screen.set_header(header);
  screen.draw();
  ts_screen_update();
  records.set_message_window(screen.message_window());
  for (const TsKey key : options.keys) driver.push_key(key);

  const RememberingCheck check;
  std::uint32_t result = 0;
  {
    const HelpScope help(screen, list_help(options));
    result = run_lookup(options, functions, records);
  }
  if (const auto failure = check.failure(); failure && result != 0) {
    std::fprintf(stderr, "labdesk: %s chosen but not remembered: %s: %s\n",
                 std::string(kind_name(options.kind)).c_str(),
                 host::text::visible_text(failure->key).c_str(),
                 host::text::visible_text(failure->reason).c_str());
  }

  // The screen holds stored text in host bytes: each row, and the message,
  // is written in the locale's codeset with its control characters escaped.
  const PrintedText printed(host_charset);
  if (options.screen) {
    // When no window waited (an exact match, a message instead of a list),
    // the screen as the lookup left it.
    ts_screen_update();
    const std::vector<std::string>& waited = driver.last_wait_lines();
    for (const std::string& line : waited.empty() ? driver.lines() : waited) {
      std::fprintf(out, "%s\n", printed(line).c_str());
    }
  }
  if (const std::string message = screen.message(); !message.empty()) {
    std::fprintf(out, "message: %s\n", printed(message).c_str());
  }
  std::fprintf(out, "result %u\n", static_cast<unsigned>(result));
  records.set_message_window(nullptr);
  return 0;
}

}  // namespace labdesk
