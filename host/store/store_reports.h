// How the host program hears of store failures: each distinct failure is
// reported once per process, to the trace log when one is configured and to
// the listener set here (labdesk's message line), else to standard error.
#ifndef HOST_STORE_STORE_REPORTS_H
#define HOST_STORE_STORE_REPORTS_H

#include "host/store/export.h"

namespace host::store {

// Called with the whole report line ("labstore: PATH: what: reason"), on the
// thread that met the failure, while a host operation runs.
using ReportListener = void (*)(const char* line);

// null: back to standard error.
LABHOST_STORE_API void set_report_listener(ReportListener listener);

}  // namespace host::store

#endif
