// The demo database made (or upgraded) while the desk's screen is up: the
// message line says what is being done, and when that takes more than a
// second the progress line stands there instead until it is done.
#ifndef HOST_LABDESK_DESK_DEMO_DATABASE_H
#define HOST_LABDESK_DESK_DEMO_DATABASE_H

#include <functional>
#include <string>

#include "host/labdesk/demo_database.h"
#include "host/labdesk/desk_screen.h"
#include "host/progress/progress_line.h"
#include "host/progress/work_progress.h"

namespace labdesk {

// ensure_demo_database, or the tests' stand-in for it.
using DemoPreparer = std::function<DemoDatabase(host::progress::WorkProgress&)>;

// Runs `prepare` on the demo database at `path` (labdesk's own UTF-8),
// saying " Making the demo database: PATH " first when nothing is there, or
// " Upgrading the demo database: PATH " once an upgrade of the file there
// begins its first stage; then the message line holds demo_notice() of the
// outcome (nothing, for a failure: the caller says why). `host_charset` is
// the screen's.
DemoDatabase prepare_demo_on_desk(DeskScreen& screen, const std::string& path,
                                  const std::string& host_charset, const DemoPreparer& prepare,
                                  host::progress::ProgressClock clock);

}  // namespace labdesk

#endif
