// The date formatter's promises, on dates as the host's own sample store
// holds them: a sample's date and a patient's birth date of the test store.
#include <algorithm>
#include <string>

#include "hostcheck/checks.h"
#include "hostcheck/lacking_functions.h"
#include "hostcheck/test_store.h"
#include "hostcheck/written_bytes.h"

namespace hostcheck {
namespace {

// Takes a sample's date and a patient's birth date out of the host's own store, formats them with
// FormatDate and judges each result by the bytes it wrote. The dates are passed on as the 32-bit
// values the host gave, never built or interpreted here. If a function is lacking or a date cannot
// be read, the promises are failed together under this library name.
constexpr std::string_view kLibrary = "date_format";

using test_store::kPatients;
using test_store::kSamples;
using test_store::Patient;

// The search result is dereferenced without a test for end(), so the test store must keep at least
// one patient with a non-zero birth year.
const Patient& kBorn =
    *std::find_if(kPatients.begin(), kPatients.end(),
                  [](const Patient& patient) { return patient.birth.year != 0; });

struct StoredDates {
  uint32_t sample = 0;
  uint32_t birth = 0;
  std::string error;  // "" when both were read
};

StoredDates read_stored_dates(const HostFunctions& host) {
  StoredDates dates;
  SampleStore* store = nullptr;
  if (host.OpenSampleStore(&store) != 0 || store == nullptr) {
    dates.error = "not checked: OpenSampleStore gave no handle for the dates";
    return dates;
  }
  int32_t kind = 0;
  // The getters take only the store handle, so each find must succeed first to make its record
  // current; `||` stops at the first non-zero answer.
  if (host.FindSampleByUnique(store, kSamples[0].unique) != 0 ||
      host.GetSampleDate(store, &dates.sample) != 0) {
    dates.error = "not checked: sample " + std::to_string(kSamples[0].unique) + "'s date not read";
  } else if (host.FindPatientByUnique(store, kBorn.unique) != 0 ||
             host.GetPatientBirthDate(store, &kind, &dates.birth) != 0) {
    dates.error = "not checked: patient " + std::to_string(kBorn.unique) + "'s birth date not read";
  }
  host.CloseSampleStore(store);
  return dates;
}

// One call of the lookups' kind, probed with room past `width`.
WrittenBytes formatted(const HostFunctions& host, uint32_t date, int32_t style, int32_t third,
                       int32_t width) {
  // The eight spare bytes make an overrun visible: for a width of 10 the area has 18 bytes, and a
  // terminator written at byte 10 shows up in the extent.
  return written_bytes(static_cast<std::size_t>(width) + 8, [&](void* area) {
    return host.FormatDate(date, style, third, 0, static_cast<char*>(area), width);
  });
}

// Both figures are needed. With a width of 8, writing bytes 0 to 6 and byte 8 gives a count of 8
// but an extent of 9, so the count alone would pass it.
bool exactly(const WrittenBytes& probe, int32_t width) {
  const auto size = static_cast<std::size_t>(width);
  return probe.count() == size && probe.extent() == size;
}

}  // namespace

void check_date_format(const HostFunctions& host, CheckRun& run) {
  const std::string lacking = lacking_functions(
      {HOSTCHECK_NEED(host, FormatDate), HOSTCHECK_NEED(host, OpenSampleStore),
       HOSTCHECK_NEED(host, CloseSampleStore), HOSTCHECK_NEED(host, FindSampleByUnique),
       HOSTCHECK_NEED(host, GetSampleDate), HOSTCHECK_NEED(host, FindPatientByUnique),
       HOSTCHECK_NEED(host, GetPatientBirthDate)});
  if (!lacking.empty()) {
    run.fail_unreported(kLibrary, lacking);
    return;
  }
  const StoredDates dates = read_stored_dates(host);
  if (!dates.error.empty()) {
    run.fail_unreported(kLibrary, dates.error);
    return;
  }
  const WrittenBytes short_date =
      formatted(host, dates.sample, DATE_STYLE_PLAIN, 0, DATE_WIDTH_SHORT);
  const std::string shown = short_date.text(DATE_WIDTH_SHORT);
  // A field of blanks has the right width too, so at least one other character is required.
  const bool blank = shown.find_first_not_of(' ') == std::string::npos;
  run.report("date_short_width", exactly(short_date, DATE_WIDTH_SHORT) && !blank,
             short_date.described());

  std::string did;
  bool kept = true;
  for (const int32_t style : {DATE_STYLE_PLAIN, DATE_STYLE_BIRTH_KIND}) {
    const WrittenBytes birth = formatted(host, dates.birth, style, 1, DATE_WIDTH_BIRTH);
    if (!did.empty()) did += "; ";
    did += "style " + std::to_string(style) + ": " + birth.described();
    kept = kept && exactly(birth, DATE_WIDTH_BIRTH);
  }
  run.report("date_birth_width", kept, did);
}

}  // namespace hostcheck
