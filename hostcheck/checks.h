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

// How the screen's runs get their keys: a host's screen library reads them
// from its own terminal, or supplies them its own way without one.
enum class ScreenKeys {
  kNone,          // none will come: the run checks are reported failed, never run
  kPressed,       // a person presses the keys each run's window names
  kHostSupplied,  // the host's library supplies kScreenKeySequence, e.g. our
                  // stand-in's headless screen from LABHOST_SCREEN_KEYS
};
// The keys the runs expect, in order: Down Enter (a choice on line 1), Esc
// (leaving), Enter (answered by the key handler).
inline constexpr char kScreenKeySequence[] = "Down Enter Esc Enter";
void check_text_screen(const HostFunctions& host, CheckRun& run,
                       ScreenKeys keys = ScreenKeys::kNone);

}  // namespace hostcheck

#endif
