// The desk in a real terminal: the ncurses driver under the screen, the
// technician's login, and the form until F10.
#ifndef HOST_LABDESK_INTERACTIVE_MODE_H
#define HOST_LABDESK_INTERACTIVE_MODE_H

#include <string>

#include "host/labdesk/host_records.h"
#include "host/labdesk/library_loader.h"
#include "host/labdesk/login_lockout.h"
#include "host/labdesk/options.h"
#include "host/labdesk/session.h"

namespace labdesk {

// `notice` is shown on the message line at the start ("" for none). The
// login goes through `lockout`, the terminal's count of failed logins. The
// terminal shows the screen's bytes as characters of `host_charset`.
// Answers the exit status.
int run_interactive(const Options& options, const LookupFunctions& functions, HostRecords& records,
                    Session& session, LoginLockout& lockout, const std::string& notice,
                    const std::string& host_charset);

}  // namespace labdesk

#endif
