// While the desk is on the terminal, a store failure is shown on its
// message line: printed to standard error it would land at the cursor and
// be painted over at once.
#ifndef HOST_LABDESK_STORE_REPORT_LINE_H
#define HOST_LABDESK_STORE_REPORT_LINE_H

#include <string>

#include "host/labdesk/desk_screen.h"
#include "host/text/host_charset.h"

namespace labdesk {

class StoreReportLine {
 public:
  // The reports are UTF-8; the message line holds bytes of `host_charset`.
  explicit StoreReportLine(DeskScreen& screen,
                           const std::string& host_charset = host::text::kDefaultHostCharset);
  ~StoreReportLine();  // reports go to standard error again
  StoreReportLine(const StoreReportLine&) = delete;
  StoreReportLine& operator=(const StoreReportLine&) = delete;
};

}  // namespace labdesk

#endif
