// The getters of the current patient and sample: what each answers, that a
// text getter fills its whole width blank-padded and writes no further, and
// the list codes, birth dates, states, patients and dates the lines use.
#include <cstring>
#include <string>
#include <string_view>

#include "hostcheck/sample_store_checks.h"
#include "hostcheck/store_probe.h"
#include "hostcheck/test_store.h"

namespace hostcheck {
namespace {

using test_store::kPatients;
using test_store::kSamples;
using test_store::Patient;

// Bytes past a getter's width the probe watches for writes.
constexpr std::size_t kBeyond = 8;

// Fits the text to exactly the width: AB at width 4 becomes AB and two blanks, an empty text
// becomes all blanks, and a longer text is cut.
std::string padded(std::string_view text, std::size_t width) {
  std::string field(text);
  field.resize(width, ' ');
  return field;
}

using TextGetter = std::int32_t (*)(SampleStore*, char*);

// The getter's bytes over a `width` field: kept when it answered 0, wrote
// exactly `expected` padded to the width, and nothing past it.
bool text_kept(const WrittenBytes& probe, std::size_t width, std::string_view expected) {
  // For a width of 1, byte 0 must be written and bytes 1 to 8 left alone, so a host that adds a
  // terminating zero breaks the promise.
  return probe.answer == 0 && probe.all_written(0, width) &&
         probe.count_written(width, width + kBeyond) == 0 &&
         probe.text(0, width) == padded(expected, width);
}

// The buffer is the field plus the watched bytes, so a getter that runs over by up to 8 bytes
// still writes inside it and can be reported.
WrittenBytes probe_text(TextGetter getter, SampleStore* store, std::size_t width) {
  return probe_writes(width + kBeyond,
                      [&](void* buffer) { return getter(store, static_cast<char*>(buffer)); });
}

// One getter to try on one patient. The expected text is given without its padding, and the name
// serves only the report.
struct TextCase {
  const Patient* patient;
  TextGetter getter;
  std::string_view getter_name;
  std::string_view expected;
};

// Each case on its patient, found by unique first; one report for all.
void check_patient_texts(const HostFunctions& host, CheckRun& run, std::string_view id,
                         std::initializer_list<std::string_view> needed, std::size_t width,
                         std::initializer_list<TextCase> cases) {
  // The list must name the find and every getter in the cases, since they are called below with no
  // test for null.
  StoreSession session(host, run, id, needed);
  if (!session) return;
  bool kept = true;
  std::string did;
  for (const TextCase& text_case : cases) {
    // A failed find breaks the promise but does not skip the probe, so the report still shows what
    // the getter did.
    const std::int32_t found = host.FindPatientByUnique(session.get(), text_case.patient->unique);
    const WrittenBytes probe = probe_text(text_case.getter, session.get(), width);
    kept = kept && found == 0 && text_kept(probe, width, text_case.expected);
    add_part(did, std::string(text_case.patient->pid) + " " + std::string(text_case.getter_name) +
                      " " + probe.described(width));
  }
  run.report(id, kept, did);
}

// Goes through every patient, listed or not, and puts each code in the report even after a wrong
// one.
void check_list_code(const HostFunctions& host, CheckRun& run) {
  StoreSession session(host, run, "patient_list_code",
                       {"FindPatientByUnique", "GetPatientListCode"});
  if (!session) return;
  bool kept = true;
  std::string did;
  for (const Patient& patient : kPatients) {
    // Room past the area: a host that writes too far harms no check.
    char check_area[2 * SAMPLE_STORE_LIST_CHECK_AREA] = {};
    host.FindPatientByUnique(session.get(), patient.unique);
    const std::int32_t code = host.GetPatientListCode(session.get(), check_area);
    // The code must equal the one expected constant; any third value breaks the promise for either
    // kind of patient.
    kept = kept && code == (patient.listed ? PATIENT_LIST_SHOW : PATIENT_LIST_SKIP);
    did += (did.empty() ? "" : ", ") + std::string(patient.pid) + " " + std::to_string(code);
  }
  run.report("patient_list_code", kept, did);
}

// The cases copy the getter pointers before a session is opened, so a pointer may still be null at
// that point. That does no harm, as check_patient_texts calls them only once its session is
// usable.
void check_texts(const HostFunctions& host, CheckRun& run) {
  check_patient_texts(host, run, "patient_pid_width", {"FindPatientByUnique", "GetPatientPid"},
                      SAMPLE_STORE_PID_LENGTH,
                      {{&kPatients[0], host.GetPatientPid, "GetPatientPid", kPatients[0].pid}});
  check_patient_texts(
      host, run, "list_text_width", {"FindPatientByUnique", "GetPatientListText"},
      SAMPLE_STORE_LIST_TEXT_LENGTH,
      {{&kPatients[2], host.GetPatientListText, "GetPatientListText", kPatients[2].list_text},
       {&kPatients[0], host.GetPatientListText, "GetPatientListText", kPatients[0].list_text}});
  check_patient_texts(
      host, run, "name_width", {"FindPatientByUnique", "GetPatientLastName", "GetPatientFirstName"},
      SAMPLE_STORE_NAME_LENGTH,
      {{&kPatients[3], host.GetPatientLastName, "GetPatientLastName", kPatients[3].last_name},
       {&kPatients[3], host.GetPatientFirstName, "GetPatientFirstName", kPatients[3].first_name}});
  check_patient_texts(host, run, "middle_initial_width",
                      {"FindPatientByUnique", "GetPatientMiddleInitial"}, 1,
                      {{&kPatients[3], host.GetPatientMiddleInitial, "GetPatientMiddleInitial",
                        kPatients[3].middle_initial},
                       {&kPatients[1], host.GetPatientMiddleInitial, "GetPatientMiddleInitial",
                        kPatients[1].middle_initial}});
}

void check_sample_id(const HostFunctions& host, CheckRun& run) {
  StoreSession session(host, run, "sample_id_width", {"FindSampleByUnique", "GetSampleId"});
  if (!session) return;
  bool kept = true;
  std::string did;
  for (const auto& sample : kSamples) {
    const std::int32_t found = host.FindSampleByUnique(session.get(), sample.unique);
    const WrittenBytes probe =
        probe_text(host.GetSampleId, session.get(), SAMPLE_STORE_SAMPLE_ID_LENGTH);
    // Kept apart from the overall result because it also decides whether this sample gets a line
    // of its own.
    const bool this_kept = found == 0 && text_kept(probe, SAMPLE_STORE_SAMPLE_ID_LENGTH, sample.id);
    kept = kept && this_kept;
    // Every sample's line when one is wrong; the first alone when all are right.
    if (!this_kept || did.empty()) {
      add_part(did, std::string("unique ") + std::to_string(sample.unique) + " " +
                        probe.described(SAMPLE_STORE_SAMPLE_ID_LENGTH));
    }
  }
  // The closing words are added only when all are right, as the single line then stands for the
  // rest. If only the third sample is wrong, the report holds the first and the third.
  run.report("sample_id_width", kept, did + (kept ? ", and so on each sample" : ""));
}

// The birth date's two cells, probed as one area: kind, then date.
WrittenBytes probe_birth_date(const HostFunctions& host, SampleStore* store) {
  // Eight bytes: kind in bytes 0 to 3, date in bytes 4 to 7. The offsets in check_birth_dates
  // depend on this layout.
  return probe_writes(2 * sizeof(std::uint32_t), [&](void* area) {
    std::int32_t kind = 0;
    std::uint32_t date = 0;
    // The host gets properly typed variables that start with the area's own bytes. A cell it
    // leaves alone is then copied back unchanged and can be told from one it wrote; starting from
    // zero would make both look written.
    std::memcpy(&kind, area, sizeof kind);
    std::memcpy(&date, static_cast<char*>(area) + sizeof kind, sizeof date);
    const std::int32_t answer = host.GetPatientBirthDate(store, &kind, &date);
    std::memcpy(area, &kind, sizeof kind);
    std::memcpy(static_cast<char*>(area) + sizeof kind, &date, sizeof date);
    return answer;
  });
}

// Two promises with a session each. The first has its own block, so its session ends before the
// second one opens.
void check_birth_dates(const HostFunctions& host, CheckRun& run) {
  {
    StoreSession session(host, run, "birth_date_read",
                         {"FindPatientByUnique", "GetPatientBirthDate"});
    // Not an early return: birth_date_none must still be checked and reported when this session
    // cannot be used.
    if (session) {
      const Patient& patient = kPatients[3];
      const std::int32_t found = host.FindPatientByUnique(session.get(), patient.unique);
      const WrittenBytes probe = probe_birth_date(host, session.get());
      const std::uint32_t date = probe.u32(sizeof(std::int32_t));
      // Both cells must be written and the date must not be 0. The date's value is shown but not
      // compared with the test store.
      run.report("birth_date_read",
                 found == 0 && probe.answer == 0 && probe.all_written(0, 8) && date != 0,
                 std::string(patient.pid) + " " + answered(probe.answer) + ", kind " +
                     (probe.all_written(0, 4) ? std::to_string(probe.u32(0)) : "not written") +
                     ", date " + (probe.all_written(4, 8) ? std::to_string(date) : "not written"));
    }
  }
  StoreSession session(host, run, "birth_date_none",
                       {"FindPatientByUnique", "GetPatientBirthDate"});
  if (!session) return;
  const Patient& patient = kPatients[1];
  const std::int32_t found = host.FindPatientByUnique(session.get(), patient.unique);
  std::int32_t kind = 0;
  std::uint32_t date = 0;
  const std::int32_t answer = host.GetPatientBirthDate(session.get(), &kind, &date);
  // For a patient without a birth date only a nonzero answer will do. The date appears in the
  // report just when the host wrongly answered 0.
  run.report("birth_date_none", found == 0 && answer != 0,
             std::string(patient.pid) + " " + answered(answer) +
                 (answer == 0 ? ", date " + std::to_string(date) : ""));
}

// `look` on each sample in ID order, found by unique first: kept when every
// look is; the report lists what each answered.
template <typename Look>
void check_each_sample(const HostFunctions& host, CheckRun& run, std::string_view id,
                       std::initializer_list<std::string_view> needed, Look look) {
  // The list must name whatever the look calls as well as the find, as neither is tested for null.
  StoreSession session(host, run, id, needed);
  if (!session) return;
  bool kept = true;
  std::string did;
  for (const auto& sample : kSamples) {
    const std::int32_t found = host.FindSampleByUnique(session.get(), sample.unique);
    std::string seen;
    // The look stands first so that it runs on each sample even after a failure. Behind kept it
    // would be skipped, leaving its text empty and, for the dates, the previous date out of step.
    kept = look(session.get(), sample, seen) && found == 0 && kept;
    // When the find failed, its answer is shown instead of what the look saw, which may belong to
    // another sample.
    did += (did.empty() ? "" : ", ") + std::string(sample.id) + " " +
           (found == 0 ? seen : "FindSampleByUnique " + answered(found));
  }
  run.report(id, kept, did);
}

void check_sample_records(const HostFunctions& host, CheckRun& run) {
  check_each_sample(host, run, "sample_state_marked", {"FindSampleByUnique", "GetSampleState"},
                    [&](SampleStore* store, const test_store::Sample& sample, std::string& seen) {
                      std::uint8_t state = 0;
                      const std::int32_t answer = host.GetSampleState(store, &state);
                      seen = answer == 0 ? "state " + std::to_string(state) : answered(answer);
                      // Compares two yes-or-no values: a marked sample must have exactly the
                      // marked state, while an unmarked one may have any other.
                      return answer == 0 && (state == SAMPLE_STATE_MARKED) == sample.marked;
                    });
  check_each_sample(host, run, "sample_patient_unique",
                    {"FindSampleByUnique", "GetSamplePatientUnique"},
                    [&](SampleStore* store, const test_store::Sample& sample, std::string& seen) {
                      std::uint32_t patient = 0;
                      const std::int32_t answer = host.GetSamplePatientUnique(store, &patient);
                      seen = answer == 0 ? "patient " + std::to_string(patient) : answered(answer);
                      return answer == 0 && patient == sample.patient;
                    });
  // The test store's dates rise with the sample ID.
  std::uint32_t date_before = 0;
  check_each_sample(host, run, "sample_date_order", {"FindSampleByUnique", "GetSampleDate"},
                    [&](SampleStore* store, const test_store::Sample&, std::string& seen) {
                      std::uint32_t date = 0;
                      const std::int32_t answer = host.GetSampleDate(store, &date);
                      seen = answer == 0 ? "date " + std::to_string(date) : answered(answer);
                      // The rise must be strict: for dates 10, 12, 12 the third sample fails. The
                      // first is compared with 0, so any nonzero date passes there.
                      const bool later = date != 0 && date > date_before;
                      // Set even after a failure, so each sample is judged against its direct
                      // neighbour: for 10, 9, 11 only the second fails.
                      date_before = date;
                      return answer == 0 && later;
                    });
}

}  // namespace

// The groups share no session, so each places its own patient or sample and none relies on where
// another stopped.
void check_record_getters(const HostFunctions& host, CheckRun& run) {
  check_list_code(host, run);
  check_texts(host, run);
  check_sample_id(host, run);
  check_birth_dates(host, run);
  check_sample_records(host, run);
}

}  // namespace hostcheck
