// The lists the lookups read in one call: a patient's samples and visits,
// a sample's procedures. Each must end where the lookup looks for its end
// and never write past the capacity it is given.
#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "hostcheck/sample_store_checks.h"
#include "hostcheck/store_probe.h"
#include "hostcheck/test_store.h"

namespace hostcheck {
namespace {

using test_store::kPatients;
using test_store::kSamples;
using test_store::kVisits;

// Slots past a list's capacity the probe watches for writes.
constexpr std::size_t kSlotsBeyond = 2;
// The probe counts in bytes, so slot n covers bytes n * 4 up to (n + 1) * 4.
constexpr std::size_t kSlot = sizeof(std::uint32_t);

// The samples of the store's patient `patient`.
std::set<std::uint32_t> samples_of(std::uint32_t patient) {
  // A set, because the checks compare which samples are listed and leave their order to the host.
  std::set<std::uint32_t> samples;
  for (const auto& sample : kSamples) {
    if (sample.patient == patient) samples.insert(sample.unique);
  }
  return samples;
}

// Works as samples_of does; a patient without visits gives an empty set.
std::set<std::uint32_t> visits_of(std::uint32_t patient) {
  std::set<std::uint32_t> visits;
  for (const auto& visit : kVisits) {
    if (visit.patient == patient) visits.insert(visit.unique);
  }
  return visits;
}

// The uint32 slots before the first 0 (or all `capacity`), and the slots'
// text for the report: "11 14 0".
std::vector<std::uint32_t> slots_until_zero(const WrittenBytes& probe, std::size_t capacity,
                                            std::string& shown) {
  std::vector<std::uint32_t> values;
  for (std::size_t slot = 0; slot < capacity; ++slot) {
    // A slot the host did not write in full ends the list, so leftover bytes are not read as a
    // number. With 11 and 14 written and the third slot untouched, `shown` is "11 14 -" and the
    // result holds 11 and 14.
    if (!probe.all_written(slot * kSlot, (slot + 1) * kSlot)) {
      shown += shown.empty() ? "-" : " -";
      break;
    }
    const std::uint32_t value = probe.u32(slot * kSlot);
    shown += (shown.empty() ? "" : " ") + std::to_string(value);
    // The 0 is shown in the report but not returned, so the size of the result is also the index
    // of the slot that ended it.
    if (value == 0) break;
    values.push_back(value);
  }
  return values;
}

// Whether a 0 the host wrote follows `listed` within `capacity` slots.
bool ends_with_zero(const WrittenBytes& probe, const std::vector<std::uint32_t>& listed,
                    std::size_t capacity) {
  // Two values listed out of 5 slots make this slot 2, bytes 8 to 12. A list that fills its
  // capacity has no slot left for a 0 and answers false before anything is read. The all_written
  // test tells a 0 the host stored from a slot it left alone.
  const std::size_t at = listed.size();
  return at < capacity && probe.u32(at * kSlot) == 0 &&
         probe.all_written(at * kSlot, (at + 1) * kSlot);
}

// Counts from the end of the capacity to the end of the probed area. For 2 slots of 4 bytes that
// is from byte 8 on; one slot too many reads ", 4 bytes beyond". The text opens with a comma
// because it is added to a report line.
std::string beyond(const WrittenBytes& probe, std::size_t capacity_bytes) {
  const std::size_t count = probe.count_written(capacity_bytes, probe.written.size());
  return count == 0 ? ", nothing beyond" : ", " + std::to_string(count) + " bytes beyond";
}

WrittenBytes probe_patient_samples(const HostFunctions& host, SampleStore* store,
                                   std::int32_t capacity) {
  // The area is larger than the host is told: for a capacity of 2 it is (2 + 2) * 4 = 16 bytes. A
  // write past the end then lands in the probe's own memory, where it can be counted.
  return probe_writes((static_cast<std::size_t>(capacity) + kSlotsBeyond) * kSlot, [&](void* area) {
    // Selectors as a lookup of every sample passes them.
    return host.GetPatientSamples(store, 0, 1, static_cast<std::uint32_t*>(area), capacity);
  });
}

// Fewer samples than slots: each once, then a 0; none: a 0 first.
void check_patient_samples(const HostFunctions& host, CheckRun& run) {
  StoreSession session(host, run, "patient_samples_list",
                       {"FindPatientByUnique", "GetPatientSamples"});
  // Nothing below tests the store or the two named functions again, so this return must come
  // before the first call through `host`.
  if (!session) return;
  constexpr std::int32_t kCapacity = 5;
  bool kept = true;
  std::string did;
  for (const auto* patient : {&kPatients[0], &kPatients[1]}) {
    // GetPatientSamples is given no patient: it lists those of the patient the store stands at, so
    // the find has to come first.
    const std::int32_t found = host.FindPatientByUnique(session.get(), patient->unique);
    const WrittenBytes probe = probe_patient_samples(host, session.get(), kCapacity);
    std::string shown;
    const std::vector<std::uint32_t> listed = slots_until_zero(probe, kCapacity, shown);
    // Repeats fall together in the set. If 11, 14, 11 were listed, the set would hold 2 values
    // against 3 in the list, and the check would fail.
    const std::set<std::uint32_t> distinct(listed.begin(), listed.end());
    const bool terminated = ends_with_zero(probe, listed, kCapacity);
    // One failure fails the promise for good, yet the loop goes on, so the report shows both
    // patients.
    kept = kept && found == 0 && probe.answer == 0 && terminated &&
           distinct.size() == listed.size() && distinct == samples_of(patient->unique);
    add_part(did, std::string(patient->pid) + " " + answered(probe.answer) + ", slots " + shown);
  }
  run.report("patient_samples_list", kept, did);
}

void check_patient_samples_capacity(const HostFunctions& host, CheckRun& run) {
  StoreSession session(host, run, "patient_samples_capacity",
                       {"FindPatientByUnique", "GetPatientSamples"});
  if (!session) return;
  // The check passes only with two different samples of this patient listed, so the test store
  // must hold at least two for them, and more than two for the limit to cut anything.
  constexpr std::int32_t kCapacity = 2;
  const auto& patient = kPatients[3];
  const std::int32_t found = host.FindPatientByUnique(session.get(), patient.unique);
  const WrittenBytes probe = probe_patient_samples(host, session.get(), kCapacity);
  std::string shown;
  const std::vector<std::uint32_t> listed = slots_until_zero(probe, kCapacity, shown);
  const std::set<std::uint32_t> all = samples_of(patient.unique);
  const std::set<std::uint32_t> distinct(listed.begin(), listed.end());
  // Any two of the patient's samples will do; which ones a full list keeps is left to the host.
  // std::includes needs sorted ranges, which sets provide.
  const bool theirs = std::includes(all.begin(), all.end(), distinct.begin(), distinct.end());
  // No closing 0 is asked for here: both slots must hold samples, and bytes 8 to 16 of the area
  // must stay untouched.
  run.report("patient_samples_capacity",
             found == 0 && probe.answer == 0 && listed.size() == kCapacity &&
                 distinct.size() == listed.size() && theirs &&
                 probe.count_written(kCapacity * kSlot, probe.written.size()) == 0,
             std::string(patient.pid) + " " + answered(probe.answer) + ", slots " + shown +
                 beyond(probe, kCapacity * kSlot));
}

WrittenBytes probe_visits(const HostFunctions& host, SampleStore* store, std::int32_t capacity) {
  // One whole entry past the capacity is watched: a capacity of 3 gives an area of 4 entries.
  return probe_writes((static_cast<std::size_t>(capacity) + 1) * VISIT_ENTRY_SIZE,
                      [&](void* area) { return host.GetPatientVisits(store, area, capacity); });
}

std::string visit_shown(const WrittenBytes& probe, std::size_t slot) {
  const std::size_t at = slot * VISIT_ENTRY_SIZE;
  // Comes before any field is read, since the fields of a partly written entry mean nothing. The
  // report then says how many bytes of the entry arrived.
  if (!probe.all_written(at, at + VISIT_ENTRY_SIZE)) {
    return "slot " + std::to_string(slot) + " " +
           std::to_string(probe.count_written(at, at + VISIT_ENTRY_SIZE)) + " of " +
           std::to_string(VISIT_ENTRY_SIZE) + " bytes written";
  }
  if (probe.u32(at + VISIT_ENTRY_UNIQUE) == 0) return "slot " + std::to_string(slot) + " unique 0";
  return "slot " + std::to_string(slot) + " unique " +
         std::to_string(probe.u32(at + VISIT_ENTRY_UNIQUE)) + " ID \"" +
         probe.text(at + VISIT_ENTRY_ID, at + VISIT_ENTRY_ID + VISIT_ENTRY_ID_LENGTH) + "\" date " +
         std::to_string(probe.u32(at + VISIT_ENTRY_DATE));
}

// Unlike the sample list, which ends at its first 0, this one must have every slot written: the
// first with the visit, the other two with unique 0.
void check_visit_slots(const HostFunctions& host, CheckRun& run) {
  StoreSession session(host, run, "patient_visits_slots",
                       {"FindPatientByUnique", "GetPatientVisits"});
  if (!session) return;
  constexpr std::int32_t kCapacity = 3;
  const auto& patient = kPatients[0];
  const auto& visit = kVisits[0];
  const std::int32_t found = host.FindPatientByUnique(session.get(), patient.unique);
  const WrittenBytes probe = probe_visits(host, session.get(), kCapacity);
  constexpr std::size_t kCapacityBytes = std::size_t{kCapacity} * VISIT_ENTRY_SIZE;
  std::string id(visit.id);
  // The field has a fixed length, so the expected ID is filled with blanks to that length before
  // the two are compared.
  id.resize(VISIT_ENTRY_ID_LENGTH, ' ');
  // Offsets without a slot term address slot 0, the one expected to hold the visit. Its date need
  // only differ from 0; the value is shown in the report but not compared.
  bool kept =
      found == 0 && probe.answer == 0 && probe.all_written(0, kCapacityBytes) &&
      probe.count_written(kCapacityBytes, probe.written.size()) == 0 &&
      probe.u32(VISIT_ENTRY_UNIQUE) == visit.unique &&
      probe.text(VISIT_ENTRY_ID, std::size_t{VISIT_ENTRY_ID} + VISIT_ENTRY_ID_LENGTH) == id &&
      probe.u32(VISIT_ENTRY_DATE) != 0;
  std::string did = std::string(patient.pid) + " " + answered(probe.answer);
  for (std::size_t slot = 0; slot < kCapacity; ++slot) {
    // Slot 0 is left out because it holds the visit; every later slot must be marked empty. Each
    // slot is described either way, so a failure shows what the host wrote there.
    if (slot > 0) kept = kept && probe.u32(slot * VISIT_ENTRY_SIZE + VISIT_ENTRY_UNIQUE) == 0;
    did += ", " + visit_shown(probe, slot);
  }
  run.report("patient_visits_slots", kept, did + beyond(probe, kCapacityBytes));
}

void check_visit_capacity(const HostFunctions& host, CheckRun& run) {
  StoreSession session(host, run, "patient_visits_capacity",
                       {"FindPatientByUnique", "GetPatientVisits"});
  if (!session) return;
  // All three slots must hold different visits of this patient, so the store needs at least three
  // for them, and more than three to put the limit to the test.
  constexpr std::int32_t kCapacity = 3;
  const auto& patient = kPatients[3];
  const std::int32_t found = host.FindPatientByUnique(session.get(), patient.unique);
  const WrittenBytes probe = probe_visits(host, session.get(), kCapacity);
  constexpr std::size_t kCapacityBytes = std::size_t{kCapacity} * VISIT_ENTRY_SIZE;
  const std::set<std::uint32_t> theirs = visits_of(patient.unique);
  std::set<std::uint32_t> listed;
  std::string did = std::string(patient.pid) + " " + answered(probe.answer);
  for (std::size_t slot = 0; slot < kCapacity; ++slot) {
    // A visit listed twice is stored once, so the set's size falls below 3 and the check fails.
    listed.insert(probe.u32(slot * VISIT_ENTRY_SIZE + VISIT_ENTRY_UNIQUE));
    did += ", " + visit_shown(probe, slot);
  }
  const bool all_theirs = std::includes(theirs.begin(), theirs.end(), listed.begin(), listed.end());
  // The whole capacity must be written and the entry after it left alone, so both too few and too
  // many bytes fail.
  run.report("patient_visits_capacity",
             found == 0 && probe.answer == 0 && probe.all_written(0, kCapacityBytes) &&
                 listed.size() == kCapacity && all_theirs &&
                 probe.count_written(kCapacityBytes, probe.written.size()) == 0,
             did + beyond(probe, kCapacityBytes));
}

WrittenBytes probe_procs(const HostFunctions& host, SampleStore* store, std::int32_t capacity) {
  // The area is sized as for a patient's samples, with two spare slots. The list belongs to the
  // sample found last, so callers find one first.
  return probe_writes((static_cast<std::size_t>(capacity) + kSlotsBeyond) * kSlot, [&](void* area) {
    // Selectors as a lookup's sample line passes them.
    return host.GetSampleProcs(store, static_cast<std::uint32_t*>(area), capacity, 0, 0,
                               SAMPLE_PROCS_LOOKUP_SELECT3, 0, 0, SAMPLE_PROCS_LOOKUP_SELECT6);
  });
}

// The Procnos in the low 16 bits of the slots before the first 0.
std::vector<std::uint16_t> procnos(const std::vector<std::uint32_t>& slots) {
  std::vector<std::uint16_t> numbers;
  // The cast keeps the low half: 0x00030011 becomes 0x0011, which is 17. The end of the list was
  // found earlier on all 32 bits, so a slot with only high bits set does not end it.
  for (const std::uint32_t slot : slots) numbers.push_back(static_cast<std::uint16_t>(slot));
  return numbers;
}

std::vector<std::uint16_t> procs_of(const test_store::Sample& sample, std::size_t at_most) {
  std::vector<std::uint16_t> numbers;
  for (const std::uint16_t procno : sample.procs) {
    // A 0 in the store's record ends its procedures, as it ends the host's list. With 5, 9, 12, 0
    // and at most 2, the result is 5, 9.
    if (procno == 0 || numbers.size() == at_most) break;
    numbers.push_back(procno);
  }
  return numbers;
}

void check_procs(const HostFunctions& host, CheckRun& run) {
  StoreSession session(host, run, "sample_procs_list", {"FindSampleByUnique", "GetSampleProcs"});
  if (!session) return;
  constexpr std::int32_t kCapacity = 5;
  bool kept = true;
  std::string did;
  for (const auto* sample : {&kSamples[0], &kSamples[3]}) {
    const std::int32_t found = host.FindSampleByUnique(session.get(), sample->unique);
    const WrittenBytes probe = probe_procs(host, session.get(), kCapacity);
    std::string shown;
    const std::vector<std::uint32_t> listed = slots_until_zero(probe, kCapacity, shown);
    const bool terminated = ends_with_zero(probe, listed, kCapacity);
    // Vectors are compared here, not sets, so the procedures must come in the store's order, and a
    // repeated one fails.
    kept = kept && found == 0 && probe.answer == 0 && terminated &&
           procnos(listed) == procs_of(*sample, kCapacity);
    add_part(did, std::string(sample->id) + " " + answered(probe.answer) + ", slots " + shown);
  }
  run.report("sample_procs_list", kept, did);
}

void check_procs_capacity(const HostFunctions& host, CheckRun& run) {
  StoreSession session(host, run, "sample_procs_capacity",
                       {"FindSampleByUnique", "GetSampleProcs"});
  if (!session) return;
  // Room for two: the host must give the sample's first two procedures in order, and not just any
  // two of them.
  constexpr std::int32_t kCapacity = 2;
  const auto& sample = kSamples[4];
  const std::int32_t found = host.FindSampleByUnique(session.get(), sample.unique);
  const WrittenBytes probe = probe_procs(host, session.get(), kCapacity);
  std::string shown;
  const std::vector<std::uint32_t> listed = slots_until_zero(probe, kCapacity, shown);
  // procs_of gives a shorter list for a sample with fewer than two procedures, and the host's
  // could equal it. The size test keeps such a sample from passing without filling the capacity.
  run.report("sample_procs_capacity",
             found == 0 && probe.answer == 0 && procnos(listed) == procs_of(sample, kCapacity) &&
                 listed.size() == kCapacity &&
                 probe.count_written(kCapacity * kSlot, probe.written.size()) == 0,
             std::string(sample.id) + " " + answered(probe.answer) + ", slots " + shown +
                 beyond(probe, kCapacity * kSlot));
}

}  // namespace

// Each check opens a session of its own and finds its record again, so none depends on where an
// earlier one left the store.
void check_record_lists(const HostFunctions& host, CheckRun& run) {
  check_patient_samples(host, run);
  check_patient_samples_capacity(host, run);
  check_visit_slots(host, run);
  check_visit_capacity(host, run);
  check_procs(host, run);
  check_procs_capacity(host, run);
}

}  // namespace hostcheck
