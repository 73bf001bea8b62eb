// The host's functions, found by name in the libraries the kit is given or
// in the running process, rather than linked: the kit must start, and say
// what is missing, whatever the host lacks.
#ifndef HOSTCHECK_HOST_FUNCTIONS_H
#define HOSTCHECK_HOST_FUNCTIONS_H

#include <string>
#include <vector>

#include "hostapi/common_services.h"
#include "hostapi/date_format.h"
#include "hostapi/proc_catalog.h"
#include "hostapi/record_manager.h"
#include "hostapi/sample_store.h"
#include "hostapi/settings_store.h"
#include "hostapi/site_directory.h"
#include "hostapi/text_screen.h"

// Every function of every hostapi/ header.
#define HOSTCHECK_HOST_FUNCTIONS(F) \
  F(CurrentContextId)               \
  F(GetFilePath)                    \
  F(TraceLine)                      \
  F(FormatDate)                     \
  F(OpenProcCatalog)                \
  F(CloseProcCatalog)               \
  F(FindProc)                       \
  F(GetProcType)                    \
  F(GetProcFlags)                   \
  F(GetPanelProcs)                  \
  F(GetProcMnemonic)                \
  F(RecordCall)                     \
  F(SetRecordBuffer)                \
  F(GetRecordBuffer)                \
  F(OpenSampleStore)                \
  F(CloseSampleStore)               \
  F(FindPatientByUnique)            \
  F(FindPatientByPid)               \
  F(FirstPatient)                   \
  F(NextPatient)                    \
  F(PrevPatient)                    \
  F(LastPatient)                    \
  F(SeekPatient)                    \
  F(GetPatientListCode)             \
  F(GetPatientUnique)               \
  F(GetPatientPid)                  \
  F(GetPatientListText)             \
  F(GetPatientLastName)             \
  F(GetPatientFirstName)            \
  F(GetPatientMiddleInitial)        \
  F(GetPatientBirthDate)            \
  F(GetPatientSamples)              \
  F(GetPatientVisits)               \
  F(FindSampleByUnique)             \
  F(FindSampleById)                 \
  F(SeekSample)                     \
  F(FirstSample)                    \
  F(NextSample)                     \
  F(PrevSample)                     \
  F(LastSample)                     \
  F(GetSampleUnique)                \
  F(GetSamplePatientUnique)         \
  F(GetSampleDate)                  \
  F(GetSampleId)                    \
  F(GetSampleState)                 \
  F(GetSampleProcs)                 \
  F(GetIdFormats)                   \
  F(ReadSetting)                    \
  F(WriteSetting)                   \
  F(OpenSiteDirectory)              \
  F(CloseSiteDirectory)             \
  F(FindSite)                       \
  F(GetSiteType)                    \
  F(GetSiteFlags)                   \
  F(ts_menu_new)                    \
  F(ts_menu_append)                 \
  F(ts_menu_finish)                 \
  F(ts_window_new)                  \
  F(ts_window_close)                \
  F(ts_window_set_wrap)             \
  F(ts_window_set_save_under)       \
  F(ts_window_attach)               \
  F(ts_window_set_key_handler)      \
  F(ts_window_place)                \
  F(ts_window_set_width)            \
  F(ts_window_set_colours)          \
  F(ts_window_set_colour4)          \
  F(ts_window_set_title)            \
  F(ts_window_set_line)             \
  F(ts_window_line)                 \
  F(ts_window_limit_lines)          \
  F(ts_window_set_prompt)           \
  F(ts_window_set_current)          \
  F(ts_window_current)              \
  F(ts_window_draw)                 \
  F(ts_window_repaint)              \
  F(ts_screen_update)               \
  F(ts_window_scroll_left)          \
  F(ts_window_scroll_right)         \
  F(ts_window_run)                  \
  F(ts_window_set_answer)           \
  F(ts_window_end_run)              \
  F(ts_key_char)                    \
  F(ts_tone)

namespace hostcheck {

struct HostFunctions {
// NOLINTNEXTLINE(bugprone-macro-parentheses): a name to declare and qualify, not an expression
#define HOSTCHECK_MEMBER(name) decltype(&::name) name = nullptr;
  HOSTCHECK_HOST_FUNCTIONS(HOSTCHECK_MEMBER)
#undef HOSTCHECK_MEMBER
};

// Loads `libraries` in order (each sees the ones before it), then binds
// every function by name among them; with none, among what the running
// process holds. The names of the functions not found (their members stay
// null), or the loader's error for a library that would not load.
struct Binding {
  HostFunctions functions;
  std::vector<std::string> missing;
  std::string error;  // "" when every library loaded
};
Binding bind_host_functions(const std::vector<std::string>& libraries);

}  // namespace hostcheck

#endif
