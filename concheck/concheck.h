// The confidentiality module: the site's and the technician's right to see
// confidential procedures (the context), and what follows from it for one
// procedure, a sample's procedure list and a result record.
#ifndef CONCHECK_CONCHECK_H
#define CONCHECK_CONCHECK_H

#include <cstdint>

#include "hostapi/proc_catalog.h"
#include "hostapi/site_directory.h"

namespace concheck {

// The bits of the context's flag word, ConCheckFlags.
enum ConCheckFlag : uint32_t {
  ConCheckInitialised = 0x001,   // the last SetConCheckInfo succeeded
  ConCheckByTechnician = 0x002,  // no site, or a site of type 7: the technician decides
  ConCheckSeeAll = 0x010,        // everything may be seen
  ConCheckTechRight = 0x020,     // the technician's record carries the right
  ConCheckTrace = 0x100,         // ModifyResultRecord writes trace lines
};

// SetConCheckInfo's results.
inline constexpr int32_t kContextFailed = 0;   // the reason is in GetConCheckError()
inline constexpr int32_t kSeesEverything = 1;  // no procedure needs checking
inline constexpr int32_t kCheckEachProc = 2;   // classify each procedure

// CheckConProc's verdicts.
inline constexpr int32_t kCheckFailed = 0;  // the reason is in GetConCheckError()
inline constexpr int32_t kConfidential = 1;
inline constexpr int32_t kMayBeShown = 2;

// ScreenProcList's results.
inline constexpr int32_t kScreened = 0;  // every entry that may not be shown is gone
inline constexpr int32_t kRefused = 1;   // the sample's procedures must not be shown

// ModifyResultRecord's results.
inline constexpr int32_t kFilterFailed = 0;  // the reason is in GetConCheckError()
inline constexpr int32_t kFiltered = 3;      // the record holds nothing that may not be seen

// Sets the context up afresh: reads the site (0: none) from the site
// directory, through `site_handle` or a handle opened and closed here, and,
// where the technician decides, the technician's record by `tech_code` (4
// characters, "    " = none). With the low byte of `tech_file_open` set the
// host has the technician file open and its record area is borrowed and set
// back; else the file is opened and closed here. The low byte of `trace`
// sets ConCheckTrace. Answers kContextFailed, kSeesEverything or kCheckEachProc.
int32_t SetConCheckInfo(uint32_t sites_unique, const char* tech_code, SiteDirectory* site_handle,
                        int32_t tech_file_open, int32_t trace);

// The text of the last failure; empty after a successful SetConCheckInfo.
const char* GetConCheckError();

// Classifies the procedure in the low 16 bits of `procno`: a panel is
// confidential when one of its members is, and when its members fill every
// one of the PROC_PANEL_CAPACITY slots, since a longer list would have been
// cut there. `catalog` may be null: a handle is then opened and closed here.
int32_t CheckConProc(int32_t procno, ProcCatalog* catalog);

// Removes from `list` (`capacity` 32-bit entries, Procno in the low 16 bits,
// ending at the first Procno 0) every entry CheckConProc calls confidential;
// with panel mode 2 a confidential panel's members go with it. With the low
// byte of `final_report` set, the first confidential entry refuses the list
// instead, with its text in `message` (at least 45 bytes; emptied on entry).
// Refuses too when an entry cannot be classified, and when an entry to go
// fills every slot from it to the end of a full list (a removal keeps the
// last slot's content, so it could never be taken out). A null `catalog` is
// opened here for the call. Removals made before a refusal stay.
int32_t ScreenProcList(uint32_t* list, int32_t capacity, ProcCatalog* catalog, char* message,
                       int32_t final_report, int32_t panel_mode);

// Removes from the host's ResultRecord, in place, every procedure the context
// may not see: confidential ones, and panels CheckConProc would call
// confidential together with every entry of their members. `catalog` may be
// null.
int32_t ModifyResultRecord(void* result_record, ProcCatalog* catalog);

// The flag word as the last SetConCheckInfo left it.
uint32_t current_flags();

}  // namespace concheck

#endif
