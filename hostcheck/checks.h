// The checks, one function a host library: each reports every promise of
// its header's contract table (CheckRun::report), using only the host's
// functions and the test store's documented content (test_store.h).
#ifndef HOSTCHECK_CHECKS_H
#define HOSTCHECK_CHECKS_H

#include "hostcheck/check_run.h"
#include "hostcheck/host_functions.h"

namespace hostcheck {

void check_sample_store(const HostFunctions& host, CheckRun& run);
void check_proc_catalog(const HostFunctions& host, CheckRun& run);
void check_site_directory(const HostFunctions& host, CheckRun& run);
void check_record_manager(const HostFunctions& host, CheckRun& run);
void check_settings_store(const HostFunctions& host, CheckRun& run);
void check_date_format(const HostFunctions& host, CheckRun& run);
void check_common_services(const HostFunctions& host, CheckRun& run);
void check_text_screen(const HostFunctions& host, CheckRun& run);

}  // namespace hostcheck

#endif
