// Reporting store failures where the host's operator or developer sees them,
// each distinct one once per process, so that a failing file never floods
// the screen or the log.
#include "host/store/store_reports.h"

#include <cstdio>
#include <mutex>
#include <set>

#include "host/store/store_config.h"
#include "host/store/store_error.h"
#include "host/store/store_redaction.h"
#include "host/store/trace_log.h"
#include "host/text/visible_text.h"
#include "labhost/store_notices.h"

namespace host::store {
namespace {

struct ReportState {
  std::mutex lock;
  std::set<std::string> reported;
  ReportListener listener = nullptr;
};

// Never destroyed: reports may come from other files' static destructors.
ReportState& report_state() {
  static auto* state = new ReportState;
  return *state;
}

// Where the host looks: its listener (labdesk's message line), else the
// error output.
void deliver(const std::string& line, ReportListener listener) {
  if (listener != nullptr) {
    listener(line.c_str());
  } else {
    // Nothing more is left to do when standard error fails.
    (void)std::fprintf(stderr, "%s\n", line.c_str());
  }
}

}  // namespace

void set_report_listener(ReportListener listener) {
  const std::lock_guard guard(report_state().lock);
  report_state().listener = listener;
}

void report_error(const std::string& message) {
  ReportListener listener = nullptr;
  {
    ReportState& state = report_state();
    const std::lock_guard guard(state.lock);
    if (!state.reported.insert(message).second) return;
    listener = state.listener;
  }
  // A reason may quote stored text (a crafted schema object's name in
  // SQLite's reason): it reaches a terminal or the log only escaped; and
  // the configured database's text, whose password it never shows.
  const std::string line =
      "labstore: " + host::text::visible_text(without_configured_secrets(message));
  const std::string trace_log = effective_trace_log();
  if (trace_log.empty()) return deliver(line, listener);
  try {
    append_log_line(trace_log, line + "\n");
  } catch (const StoreError& failure) {
    deliver(line, listener);
    report_error(failure.what());  // once, like any other failure
    return;
  }
  // With a listener the report is shown as well as logged.
  if (listener != nullptr) listener(line.c_str());
}

}  // namespace host::store
