// The store's report listener, pointed at the desk screen of the run.
#include "host/labdesk/store_report_line.h"

#include <string>

#include "host/labdesk/desk_text.h"

#include "labhost/store_notices.h"

namespace labdesk {
namespace {

// Passes store reports to a desk screen's message line, converted to the host charset. The
// listener is a plain function with no context argument, so the constructor leaves the screen and
// charset in one shared state, which serves one StoreReportLine at a time.
struct StoreReportLineState {
  DeskScreen* screen = nullptr;
  std::string host_charset;
};
StoreReportLineState state;

void show_report(const char* line) {
  if (state.screen == nullptr) return;
  state.screen->set_message(host_text_of_utf8(" " + std::string(line) + " ", state.host_charset));
}

}  // namespace

StoreReportLine::StoreReportLine(DeskScreen& screen, const std::string& host_charset) {
  // Set before the listener is registered, so the first report finds a screen.
  state.screen = &screen;
  state.host_charset = host_charset;
  host::store::set_report_listener(show_report);
}

StoreReportLine::~StoreReportLine() {
  host::store::set_report_listener(nullptr);
  state.screen = nullptr;
}

}  // namespace labdesk
