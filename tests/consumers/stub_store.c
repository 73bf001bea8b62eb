/* The stub host's libraries other than the text screen: every function
 * their hostapi/ headers declare, each giving the answer of a host with
 * nothing in it. The library binds to these at load time, as it would to a
 * real host's; on Windows they are the DLL the library imports them from. */
#include "stub_host.h"

#include <stdint.h>
#include <string.h>

#include "hostapi/common_services.h"
#include "hostapi/date_format.h"
#include "hostapi/proc_catalog.h"
#include "hostapi/record_manager.h"
#include "hostapi/sample_store.h"
#include "hostapi/settings_store.h"
#include "hostapi/site_directory.h"

/* Stubs ignore what they are given. */
#pragma GCC diagnostic ignored "-Wunused-parameter"

enum { kFailed = 1 }; /* any non-zero answer is a failure to the library */

/* Answers the host calls with fixed results and counts the attempts to open something. The three
   open functions add to this struct, set the handle to NULL and fail; the find and get calls on
   those handles then fail as well, while closing succeeds. The test programs read the counts
   through stub_host_opens. Nothing resets them, so they cover the whole life of the process. */
static struct StubHostOpens opens;

/* Returns the live counters and not a copy, so a pointer fetched before a library call also shows
   the opens made during it. */
const struct StubHostOpens* stub_host_opens(void) {
  return &opens;
}

/* --- common services, dates, settings, record manager ------------------- */
uint32_t CurrentContextId(void) {
  return 1;
}
const char* GetFilePath(void) {
  /* An empty string and not NULL, so the caller gets a readable text. */
  return "";
}
int32_t TraceLine(const char* tag, const char* text) {
  return 0;
}

/* Writes exactly `width` blanks and no terminating zero: with a width of 8 the ninth byte stays as
   it was. The test for a positive width matters because a negative one would turn into a huge size
   in the cast. */
int32_t FormatDate(uint32_t date, int32_t style, int32_t third, int32_t fourth, char* destination,
                   int32_t width) {
  if (destination != NULL && width > 0) memset(destination, ' ', (size_t)width);
  return 0;
}

/* Reports the full key lengths with no justification. All four pointers are written without a
   check, so each must be valid. */
int32_t GetIdFormats(int32_t* patient_width, int32_t* patient_justification, int32_t* sample_width,
                     int32_t* sample_justification) {
  *patient_width = SAMPLE_STORE_PID_LENGTH;
  *patient_justification = ID_JUSTIFY_NONE;
  *sample_width = SAMPLE_STORE_SAMPLE_ID_LENGTH;
  *sample_justification = ID_JUSTIFY_NONE;
  return 0;
}
/* Leaves `value` untouched, so a caller must not read it after this failure unless it filled it
   beforehand. */
int32_t ReadSetting(const char* key, char* value) {
  return kFailed;
}
/* Reports success but keeps nothing; a ReadSetting of the same key still fails afterwards. */
int32_t WriteSetting(const char* key, const char* value) {
  return 0;
}

int32_t RecordCall(int32_t operation, const void* key, int32_t key_number) {
  return kFailed;
}
/* Accepts the area without remembering it, so GetRecordBuffer does not hand it back. */
int32_t SetRecordBuffer(void* area) {
  return 0;
}
/* Succeeds with a NULL area, so the status alone does not tell a caller that there is a buffer. */
int32_t GetRecordBuffer(void** area) {
  *area = NULL;
  return 0;
}

/* --- procedure catalogue and site directory: they cannot be opened ------ */
int32_t OpenProcCatalog(ProcCatalog** handle) {
  /* Counted before the failure is returned, so the count shows attempts and not successes. The
     handle is set to NULL so that the caller is not left with an uninitialised pointer. */
  ++opens.proc_catalog;
  *handle = NULL;
  return kFailed;
}
/* Succeeds for a null handle too, which is the only kind this host hands out. */
int32_t CloseProcCatalog(ProcCatalog* c) {
  return 0;
}
int32_t FindProc(ProcCatalog* c, uint16_t procno) {
  return kFailed;
}
int32_t GetProcType(ProcCatalog* c, int32_t* type) {
  return kFailed;
}
int32_t GetProcFlags(ProcCatalog* c, uint32_t* flags) {
  return kFailed;
}
/* Fails without writing to `members`, whatever the capacity. */
int32_t GetPanelProcs(ProcCatalog* c, uint16_t* members, int32_t capacity, int32_t one) {
  return kFailed;
}
int32_t GetProcMnemonic(ProcCatalog* c, char* mnemonic) {
  return kFailed;
}

int32_t OpenSiteDirectory(SiteDirectory** handle) {
  /* The host programs compare these counts with exactly 1, so a library call that tried the open
     again after a failure would be noticed. */
  ++opens.site_directory;
  *handle = NULL;
  return kFailed;
}
int32_t CloseSiteDirectory(SiteDirectory* s) {
  return 0;
}
int32_t FindSite(SiteDirectory* s, uint32_t unique) {
  return kFailed;
}
int32_t GetSiteType(SiteDirectory* s, void* type_code, void* detail) {
  return kFailed;
}
int32_t GetSiteFlags(SiteDirectory* s, uint32_t* flags) {
  return kFailed;
}

/* --- sample store: it cannot be opened, so nothing below is reached ----- */
int32_t OpenSampleStore(SampleStore** handle) {
  /* Counted separately from the other two handles, so a test can tell which one an entry point
     asked for. */
  ++opens.sample_store;
  *handle = NULL;
  return kFailed;
}
int32_t CloseSampleStore(SampleStore* s) {
  return 0;
}
int32_t FindPatientByUnique(SampleStore* s, uint32_t p) {
  return kFailed;
}
int32_t FindPatientByPid(SampleStore* s, const char* key) {
  return kFailed;
}
int32_t FirstPatient(SampleStore* s, int32_t order) {
  return kFailed;
}
int32_t NextPatient(SampleStore* s, int32_t order) {
  return kFailed;
}
int32_t PrevPatient(SampleStore* s, int32_t order) {
  return kFailed;
}
int32_t LastPatient(SampleStore* s, int32_t order) {
  return kFailed;
}
int32_t SeekPatient(SampleStore* s, int32_t order, const char* key) {
  return kFailed;
}
/* Answers -1 where the neighbouring functions answer 1. Both are non-zero, but a comparison with
   kFailed would miss this one. */
int32_t GetPatientListCode(SampleStore* s, void* area) {
  return -1;
}
int32_t GetPatientUnique(SampleStore* s, uint32_t* p) {
  return kFailed;
}
int32_t GetPatientPid(SampleStore* s, char* text) {
  return kFailed;
}
int32_t GetPatientListText(SampleStore* s, char* text) {
  return kFailed;
}
int32_t GetPatientLastName(SampleStore* s, char* text) {
  return kFailed;
}
int32_t GetPatientFirstName(SampleStore* s, char* text) {
  return kFailed;
}
int32_t GetPatientMiddleInitial(SampleStore* s, char* c) {
  return kFailed;
}
int32_t GetPatientBirthDate(SampleStore* s, int32_t* kind, uint32_t* date) {
  return kFailed;
}
/* Neither this nor the other list functions write to the caller's array, so its contents mean
   nothing after the call. */
int32_t GetPatientSamples(SampleStore* s, uint32_t selector, int32_t one, uint32_t* samples,
                          int32_t capacity) {
  return kFailed;
}
int32_t GetPatientVisits(SampleStore* s, void* visits, int32_t capacity) {
  return kFailed;
}
int32_t FindSampleByUnique(SampleStore* s, uint32_t u) {
  return kFailed;
}
int32_t FindSampleById(SampleStore* s, const char* key) {
  return kFailed;
}
int32_t SeekSample(SampleStore* s, const char* key) {
  return kFailed;
}
int32_t FirstSample(SampleStore* s) {
  return kFailed;
}
int32_t NextSample(SampleStore* s) {
  return kFailed;
}
int32_t PrevSample(SampleStore* s) {
  return kFailed;
}
int32_t LastSample(SampleStore* s) {
  return kFailed;
}
int32_t GetSampleUnique(SampleStore* s, uint32_t* u) {
  return kFailed;
}
int32_t GetSamplePatientUnique(SampleStore* s, uint32_t* p) {
  return kFailed;
}
int32_t GetSampleDate(SampleStore* s, uint32_t* date) {
  return kFailed;
}
int32_t GetSampleId(SampleStore* s, char* text) {
  return kFailed;
}
int32_t GetSampleState(SampleStore* s, uint8_t* state) {
  return kFailed;
}
/* The six selectors make no difference here: every combination fails and leaves `procs` as it was. */
int32_t GetSampleProcs(SampleStore* s, uint32_t* procs, int32_t capacity, int32_t select1,
                       int32_t select2, int32_t select3, int32_t select4, int32_t select5,
                       int32_t select6) {
  return kFailed;
}
