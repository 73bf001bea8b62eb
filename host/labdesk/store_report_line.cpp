// The store's report listener, pointed at the desk screen of the run.
#include "host/labdesk/store_report_line.h"

#include <string>

#include "host/store/store_reports.h"

namespace labdesk {
namespace {

struct StoreReportLineState {
  DeskScreen* screen = nullptr;
};
StoreReportLineState state;

void show_report(const char* line) {
  if (state.screen == nullptr) return;
  state.screen->set_message(" " + std::string(line) + " ");
}

}  // namespace

StoreReportLine::StoreReportLine(DeskScreen& screen) {
  state.screen = &screen;
  host::store::set_report_listener(show_report);
}

StoreReportLine::~StoreReportLine() {
  host::store::set_report_listener(nullptr);
  state.screen = nullptr;
}

}  // namespace labdesk
