// The library's exports: thin C shims over the lookups and the
// confidentiality module. Nothing may escape into the host: any failure is
// "nothing chosen", or the operation's own failure result.
#include "lablookup.h"

#include "concheck/concheck.h"
#include "concheck/result_record.h"
#include "lookups/export_list.h"
#include "lookups/patient_lookup.h"
#include "lookups/patient_sample_lookup.h"
#include "lookups/running_lookup.h"
#include "lookups/sample_lookup.h"
#include "lookups/visit_lookup.h"

// The public names and the modules' own constants are one set of values.
static_assert(LABLOOKUP_MODE_SINGLE_AT_ONCE == lookups::kModeSingleAtOnce);
static_assert(LABLOOKUP_MODE_WITH_NEW_SAMPLE == lookups::kModeWithNewSample);
// A host compiles the LABLOOKUP_ values into its own code, so a constant changed on one side alone
// must stop the build here instead of giving answers the host misreads.
static_assert(LABLOOKUP_CONTEXT_FAILED == concheck::kContextFailed);
static_assert(LABLOOKUP_SEES_EVERYTHING == concheck::kSeesEverything);
static_assert(LABLOOKUP_CHECK_EACH_PROC == concheck::kCheckEachProc);
static_assert(LABLOOKUP_CHECK_FAILED == concheck::kCheckFailed);
static_assert(LABLOOKUP_PROC_CONFIDENTIAL == concheck::kConfidential);
static_assert(LABLOOKUP_PROC_MAY_BE_SHOWN == concheck::kMayBeShown);
static_assert(LABLOOKUP_LIST_SCREENED == concheck::kScreened);
static_assert(LABLOOKUP_LIST_REFUSED == concheck::kRefused);
static_assert(LABLOOKUP_FILTER_FAILED == concheck::kFilterFailed);
static_assert(LABLOOKUP_FILTERED == concheck::kFiltered);
static_assert(LABLOOKUP_RESULT_COUNT == concheck::kResultCount);
static_assert(LABLOOKUP_RESULT_ENTRIES == concheck::kResultEntries);
static_assert(LABLOOKUP_RESULT_ENTRY_SIZE == concheck::kResultEntrySize);
static_assert(LABLOOKUP_RESULT_ENTRY_PROCNO == concheck::kEntryProcno);

// Each name of the export list is a function the public header declares.
#define LABLOOKUP_DECLARED(name) static_assert(sizeof(&::name) != 0, #name " is declared");
// The size of a function pointer is never 0, so the condition itself cannot fail; the check lies
// in naming ::name, which does not compile for a listed export the header lacks.
LABLOOKUP_EXPORT_LIST(LABLOOKUP_DECLARED)
#undef LABLOOKUP_DECLARED

namespace {

// A lookup called while another runs is refused before it touches anything.
template <typename Body>
uint32_t nothing_chosen_on_failure(Body body) noexcept {
  // The function is noexcept, so an exception that got past these handlers would call
  // std::terminate and end the host process.
  try {
    // Holds the running flag until this block is left. An exception destroys it before the handler
    // runs, so a failed lookup does not block the next one; a refused instance leaves the flag to
    // the lookup that set it.
    const lookups::RunningLookup lookup;
    if (!lookup.admitted()) return 0;
    return body();
  } catch (...) {
    return 0;
  }
}

// Result is taken from the failure value, and the body's answer is converted to it. There is no
// running check here, so these calls are also answered while a lookup's list is open.
template <typename Result, typename Body>
Result answer_on_failure(Result failure, Body body) noexcept {
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

}  // namespace

extern "C" {

LABLOOKUP_API uint32_t lookup_sample(const void* context, int32_t include_marked,
                                     const char* typed_text, int32_t typed_length,
                                     int32_t search_first) {
  return nothing_chosen_on_failure([&] {
    // The lookups:: qualifier matters: the bare name would be this export itself, whose nested
    // call would be refused as a second lookup and give 0.
    return lookups::lookup_sample(context, include_marked, typed_text, typed_length, search_first);
  });
}

LABLOOKUP_API uint32_t lookup_patient_name(const void* context, const char* typed_text,
                                           int32_t typed_length) {
  return nothing_chosen_on_failure(
      [&] { return lookups::lookup_patient_name(context, typed_text, typed_length); });
}

LABLOOKUP_API uint32_t lookup_patient_PID(const void* context, const char* typed_text,
                                          int32_t typed_length, int32_t search_first) {
  // With search_first nonzero and characters typed, an exact PID match is returned and remembered
  // without opening a list; otherwise the list opens.
  return nothing_chosen_on_failure(
      [&] { return lookups::lookup_patient_PID(context, typed_text, typed_length, search_first); });
}

LABLOOKUP_API uint32_t lookup_patient_sample(const void* context, uint32_t patient,
                                             uint32_t sample_selector, int32_t mode) {
  // The answer can also be LABLOOKUP_NEW_SAMPLE_UNIQUE, which stands for the new-sample line and
  // not for a stored sample, so a caller using that mode must test for it before using the result.
  return nothing_chosen_on_failure(
      [&] { return lookups::lookup_patient_sample(context, patient, sample_selector, mode); });
}

LABLOOKUP_API uint32_t lookup_patient_visit(const void* context, uint32_t patient) {
  return nothing_chosen_on_failure([&] { return lookups::lookup_patient_visit(context, patient); });
}

LABLOOKUP_API int32_t SetConCheckInfo(uint32_t sites_unique, const char* tech_code,
                                      SiteDirectory* site_handle, int32_t tech_file_open,
                                      int32_t trace) {
  return answer_on_failure(concheck::kContextFailed, [&] {
    return concheck::SetConCheckInfo(sites_unique, tech_code, site_handle, tech_file_open, trace);
  });
}

LABLOOKUP_API const char* GetConCheckError(void) {
  // The fallback is a string literal: it lives as long as the library stays loaded and is not the
  // caller's to free.
  return answer_on_failure<const char*>("", [] { return concheck::GetConCheckError(); });
}

LABLOOKUP_API int32_t CheckConProc(int32_t procno, ProcCatalog* catalog) {
  return answer_on_failure(concheck::kCheckFailed,
                           [&] { return concheck::CheckConProc(procno, catalog); });
}

// A list that could not be screened must not be shown: the failure is a refusal.
LABLOOKUP_API int32_t ScreenProcList(uint32_t* list, int32_t capacity, ProcCatalog* catalog,
                                     char* message, int32_t final_report, int32_t panel_mode) {
  // An exception sets only the return value. The list and message stay as the screening left them,
  // perhaps half done, so the caller must go by the result.
  return answer_on_failure(concheck::kRefused, [&] {
    return concheck::ScreenProcList(list, capacity, catalog, message, final_report, panel_mode);
  });
}

LABLOOKUP_API int32_t ModifyResultRecord(void* result_record, ProcCatalog* catalog) {
  // As with the list, nothing is rolled back: after kFilterFailed the record may already be partly
  // changed.
  return answer_on_failure(concheck::kFilterFailed,
                           [&] { return concheck::ModifyResultRecord(result_record, catalog); });
}

}  // extern "C"
