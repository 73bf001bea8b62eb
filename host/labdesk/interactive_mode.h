// The desk in a real terminal: the ncurses driver under the screen, the
// technician's login, and the form until F10.
#ifndef HOST_LABDESK_INTERACTIVE_MODE_H
#define HOST_LABDESK_INTERACTIVE_MODE_H

#include <string>

#include "host/labdesk/host_records.h"
#include "host/labdesk/library_loader.h"
#include "host/labdesk/options.h"

namespace labdesk {

// The desk on `database`, which is opened before the terminal is taken; ""
// is the demo database, made (or upgraded) with the desk's screen up,
// saying so on its message line. The terminal shows the screen's bytes as
// characters of the store's host set. Answers the exit status.
int run_interactive(const Options& options, const LookupFunctions& functions, HostRecords& records,
                    const std::string& database);

}  // namespace labdesk

#endif
