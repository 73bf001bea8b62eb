// Reading a patient, a sample or a visit through the sample store and the
// date formatter; texts arrive blank-padded and unterminated.
#include "host/labdesk/record_details.h"

#include <cstring>
#include <vector>

#include "common/host_handle.h"
#include "common/host_record.h"
#include "hostapi/date_format.h"
#include "hostapi/sample_store.h"

namespace labdesk {
namespace {

// Each public call opens its own store handle, moves the store to one record with a Find function,
// and then copies that record's fields out. The getters take no record id: they answer for the
// current record, so a Find has to succeed before they run. The read_ functions answer nullopt
// both for a store that did not open and for a missing record, while the find_ functions keep the
// two apart. A visit is picked out of its patient's list instead.
constexpr std::int32_t kVisitCapacity = 1000;
constexpr std::int32_t kBirthDateStyleExact = 2;  // DD.MM.YYYY
constexpr std::int32_t kBirthDateStyleOther = 1;
constexpr std::int32_t kBirthDateExact = 1;  // the birth-date kind of an exact date
constexpr std::int32_t kRecordDateWidth = 8;
constexpr std::int32_t kBirthDateWidth = 10;

// The width is passed because no terminator marks the end. For a field of blanks alone,
// find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is erased. Leading
// blanks stay.
std::string trimmed(const char* text, std::size_t width) {
  std::string value(text, width);
  value.erase(value.find_last_not_of(' ') + 1);
  return value;
}

template <std::size_t Width, typename Reader>
std::string read_text(SampleStore* store, Reader reader) {
  char text[Width];
  // The reader's answer is not looked at; blanks set beforehand make a field it leaves untouched
  // come out as "" rather than as stray stack bytes.
  std::memset(text, ' ', Width);
  reader(store, text);
  return trimmed(text, Width);
}

std::string record_date(std::uint32_t date) {
  // Zero stands for no date and must not reach the formatter.
  if (date == 0) return "";
  char text[kRecordDateWidth];
  FormatDate(date, 1, 0, 0, text, kRecordDateWidth);
  return trimmed(text, sizeof text);
}

// A key of the store's width, blank-padded as the lookups pass theirs.
std::string store_key(std::string_view id, std::size_t width) {
  // With a width of 4, "12" becomes "12  " and "123456" is cut to "1234", so a longer ID is
  // searched by its leading characters.
  std::string key(id.substr(0, width));
  key.resize(width, ' ');
  return key;
}

// The store's current patient, or sample.
PatientDetails current_patient(SampleStore* store) {
  PatientDetails details;
  GetPatientUnique(store, &details.unique);
  details.pid = read_text<SAMPLE_STORE_PID_LENGTH>(store, GetPatientPid);
  details.name = read_text<SAMPLE_STORE_NAME_LENGTH>(store, GetPatientLastName);
  const std::string first = read_text<SAMPLE_STORE_NAME_LENGTH>(store, GetPatientFirstName);
  const std::string initial = read_text<1>(store, GetPatientMiddleInitial);
  // "Doe", "John" and "M" give "Doe, John M."; without a first name the initial follows directly,
  // as "Doe M.".
  if (!first.empty()) details.name += ", " + first;
  if (!initial.empty()) details.name += " " + initial + ".";
  std::int32_t kind = 0;
  std::uint32_t date = 0;
  // A failed read and a zero date both leave birth_date empty. The kind then picks the style, and
  // either style gets the same ten characters of room.
  if (GetPatientBirthDate(store, &kind, &date) == 0 && date != 0) {
    char text[kBirthDateWidth];
    const std::int32_t style =
        kind == kBirthDateExact ? kBirthDateStyleExact : kBirthDateStyleOther;
    FormatDate(date, style, 1, 0, text, kBirthDateWidth);
    details.birth_date = trimmed(text, sizeof text);
  }
  unsigned char check_area[SAMPLE_STORE_LIST_CHECK_AREA] = {};
  details.list_code = GetPatientListCode(store, check_area);
  details.list_text = read_text<SAMPLE_STORE_LIST_TEXT_LENGTH>(store, GetPatientListText);
  return details;
}

SampleDetails current_sample(SampleStore* store) {
  SampleDetails details;
  GetSampleUnique(store, &details.unique);
  details.id = read_text<SAMPLE_STORE_SAMPLE_ID_LENGTH>(store, GetSampleId);
  std::uint32_t date = 0;
  if (GetSampleDate(store, &date) == 0) details.date = record_date(date);
  std::uint8_t state = 0;
  // A sample counts as marked only when its state was read and is exactly 1.
  details.marked = GetSampleState(store, &state) == 0 && state == 1;
  GetSamplePatientUnique(store, &details.patient);
  return details;
}

}  // namespace

std::optional<PatientDetails> read_patient(std::uint32_t patient) {
  common::SampleStoreHandle store;
  if (!store.open() || FindPatientByUnique(store.get(), patient) != 0) return std::nullopt;
  PatientDetails details = current_patient(store.get());
  // The details carry the id that was asked for, whatever GetPatientUnique left there.
  details.unique = patient;
  return details;
}

std::optional<SampleDetails> read_sample(std::uint32_t sample) {
  common::SampleStoreHandle store;
  if (!store.open() || FindSampleByUnique(store.get(), sample) != 0) return std::nullopt;
  SampleDetails details = current_sample(store.get());
  details.unique = sample;
  return details;
}

FoundRecord<PatientDetails> find_patient(std::string_view pid) {
  common::SampleStoreHandle store;
  // An empty result has store_open false, which tells the caller that the ID was never looked up.
  if (!store.open()) return {};
  const std::string key = store_key(pid, SAMPLE_STORE_PID_LENGTH);
  if (FindPatientByPid(store.get(), key.c_str()) != 0) return {true, std::nullopt};
  return {true, current_patient(store.get())};
}

FoundRecord<SampleDetails> find_sample(std::string_view sample_id) {
  common::SampleStoreHandle store;
  if (!store.open()) return {};
  const std::string key = store_key(sample_id, SAMPLE_STORE_SAMPLE_ID_LENGTH);
  if (FindSampleById(store.get(), key.c_str()) != 0) return {true, std::nullopt};
  return {true, current_sample(store.get())};
}

std::optional<VisitDetails> read_visit(std::uint32_t patient, std::uint32_t visit) {
  common::SampleStoreHandle store;
  // GetPatientVisits is given no patient, so the patient has to be made current first.
  if (!store.open() || FindPatientByUnique(store.get(), patient) != 0) return std::nullopt;
  // The vector starts zeroed, so slots the store does not fill read as unique 0 and end the scan
  // below.
  std::vector<unsigned char> entries(static_cast<std::size_t>(kVisitCapacity) * VISIT_ENTRY_SIZE);
  if (GetPatientVisits(store.get(), entries.data(), kVisitCapacity) != 0) return std::nullopt;
  for (std::int32_t slot = 0; slot < kVisitCapacity; ++slot) {
    const unsigned char* entry = entries.data() + static_cast<std::size_t>(slot) * VISIT_ENTRY_SIZE;
    const std::uint32_t unique = common::read_u32le(entry, VISIT_ENTRY_UNIQUE);
    // The end is tested before the match, so a visit of 0 is never found.
    if (unique == 0) break;
    if (unique != visit) continue;
    return VisitDetails{
        unique,
        trimmed(reinterpret_cast<const char*>(entry + VISIT_ENTRY_ID), VISIT_ENTRY_ID_LENGTH),
        record_date(common::read_u32le(entry, VISIT_ENTRY_DATE))};
  }
  return std::nullopt;
}

}  // namespace labdesk
