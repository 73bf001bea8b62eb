// `labdesk lookup KIND`: one lookup on the headless 80x25 screen with the
// given keys, for tests and for checking a database; prints the screen on
// request and always, last, "result N".
#ifndef HOST_LABDESK_SCRIPTED_MODE_H
#define HOST_LABDESK_SCRIPTED_MODE_H

#include <cstdint>
#include <cstdio>

#include "host/labdesk/host_records.h"
#include "host/labdesk/library_loader.h"
#include "host/labdesk/options.h"

namespace labdesk {

// The whole scripted run: the desk's screen on the headless driver, the keys,
// the lookup, and the report on `out`, whose texts are the screen's bytes in
// `host_charset` printed in the locale's codeset. Answers the exit status;
// whether `out` took the report (fflush, ferror) is the caller's to check.
int run_scripted(const Options& options, const LookupFunctions& functions, HostRecords& records,
                 const std::string& header, const std::string& host_charset, std::FILE* out);

}  // namespace labdesk

#endif
