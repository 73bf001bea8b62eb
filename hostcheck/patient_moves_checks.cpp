// The patient moves in both orders: First, Last, Next, Prev, Seek and the
// two Finds, each landing where the patient list expects and keeping the
// current patient when it finds nothing; and that they leave the current
// sample alone.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "hostcheck/sample_store_checks.h"
#include "hostcheck/store_probe.h"
#include "hostcheck/test_store.h"

namespace hostcheck {
namespace {

using test_store::kPatients;
using test_store::Patient;
using PatientOrder = std::array<const Patient*, kPatients.size()>;

// The test store's patients in `order`: PID order is the table's, name
// order is by last name, then first name.
PatientOrder patients_in(std::int32_t order) {
  // One pointer for each row of the test store's table. They point into the table itself, so two
  // of them are equal exactly when they mean the same patient.
  PatientOrder sorted;
  std::transform(kPatients.begin(), kPatients.end(), sorted.begin(),
                 [](const Patient& patient) { return &patient; });
  // Any other order value leaves the table's own sequence as it is.
  if (order == PATIENT_ORDER_NAME) {
    std::sort(sorted.begin(), sorted.end(), [](const Patient* a, const Patient* b) {
      // The first name decides only between equal last names: MILLER MARY comes before MILLER MAX
      // because R sorts before X. Two patients with both names equal would have no fixed order, so
      // the test store must not hold such a pair if name order is to be checked.
      return a->last_name != b->last_name ? a->last_name < b->last_name
                                          : a->first_name < b->first_name;
    });
  }
  return sorted;
}

// The checks that loop over these use one session for both orders, so the second pass starts on
// whatever patient the first left current. Each pass therefore places itself before it judges a
// step.
constexpr std::int32_t kOrders[] = {PATIENT_ORDER_PID, PATIENT_ORDER_NAME};

std::string order_name(std::int32_t order) {
  return order == PATIENT_ORDER_PID ? "PID order" : "name order";
}

// What a move answered together with the PID that was current right afterwards. Both are needed: a
// host can answer success on the wrong patient, or answer failure and still have moved.
struct Landing {
  std::int32_t answer;
  std::string pid;

  bool landed_on(const Patient* patient) const { return answer == 0 && pid == patient->pid; }
  // A failed move counts as correct only if the current patient is still the given one; the exact
  // nonzero answer does not matter.
  bool failed_on(const Patient* patient) const { return answer != 0 && pid == patient->pid; }
  std::string said(std::string_view move) const {
    return std::string(move) + " " + answered(answer) + ", current " + pid;
  }
};

// Ties a host, a store and an order together so that each move comes back as a Landing. It owns
// neither the host nor the store and must not outlive the session they come from. It calls the
// host's functions without testing them for null, so a check has to list the ones it uses when it
// opens its session, and stop if the session is not usable.
class PatientMoves {
 public:
  PatientMoves(const HostFunctions& host, SampleStore* store, std::int32_t order)
      : host_(host), store_(store), order_(order) {}

  Landing first() { return land(host_.FirstPatient(store_, order_)); }
  Landing last() { return land(host_.LastPatient(store_, order_)); }
  Landing next() { return land(host_.NextPatient(store_, order_)); }
  Landing prev() { return land(host_.PrevPatient(store_, order_)); }
  // The key is passed on as it stands, so the caller must already have put it into the host's
  // form; find_pid does that itself.
  Landing seek(const std::string& key) {
    return land(host_.SeekPatient(store_, order_, key.c_str()));
  }
  // Finds take no order, so the same call places the patient for steps in either one.
  Landing find_unique(std::uint32_t unique) {
    return land(host_.FindPatientByUnique(store_, unique));
  }
  Landing find_pid(std::string_view pid) {
    // The temporary key lives until the whole return expression is done, so its characters are
    // still valid during the host's call.
    return land(host_.FindPatientByPid(store_, id_key(pid).c_str()));
  }

 private:
  // The move has already run when its answer arrives here, so the PID read is the one after the
  // move.
  Landing land(std::int32_t answer) { return {answer, current_pid(host_, store_)}; }

  const HostFunctions& host_;
  SampleStore* store_;
  std::int32_t order_;
};

void check_first_last(const HostFunctions& host, CheckRun& run) {
  StoreSession session(host, run, "first_last_patient",
                       {"FirstPatient", "LastPatient", "GetPatientPid"});
  if (!session) return;
  bool kept = true;
  std::string did;
  for (const std::int32_t order : kOrders) {
    PatientMoves moves(host, session.get(), order);
    const PatientOrder patients = patients_in(order);
    const Landing first = moves.first();
    const Landing last = moves.last();
    // One wrong landing in either order breaks the promise, but the loop goes on so that the
    // report shows both orders.
    kept = kept && first.landed_on(patients.front()) && last.landed_on(patients.back());
    add_part(did, order_name(order) + ": " + first.said("FirstPatient") + ", " +
                      last.said("LastPatient"));
  }
  run.report("first_last_patient", kept, did);
}

// Steps from the third patient, index 2, which has neighbours on both sides: Next must give index
// 3 and Prev index 1. The test store therefore needs at least four patients.
void check_step(const HostFunctions& host, CheckRun& run) {
  StoreSession session(host, run, "patient_step",
                       {"FindPatientByUnique", "NextPatient", "PrevPatient", "GetPatientPid"});
  if (!session) return;
  bool kept = true;
  std::string did;
  for (const std::int32_t order : kOrders) {
    PatientMoves moves(host, session.get(), order);
    const PatientOrder patients = patients_in(order);
    const Landing placed = moves.find_unique(patients[2]->unique);
    const Landing next = moves.next();
    // NextPatient has moved to index 3, so the patient is placed again; without this a correct
    // PrevPatient would land on index 2 and be counted wrong. If this find itself fails, the
    // PrevPatient comparison shows it.
    moves.find_unique(patients[2]->unique);
    const Landing prev = moves.prev();
    kept = kept && placed.landed_on(patients[2]) && next.landed_on(patients[3]) &&
           prev.landed_on(patients[1]);
    add_part(did, order_name(order) + " from " + placed.pid + ": " + next.said("NextPatient") +
                      ", " + prev.said("PrevPatient"));
  }
  run.report("patient_step", kept, did);
}

// The answers of LastPatient and FirstPatient are not looked at here. If either lands elsewhere,
// the comparison with the end patient fails anyway.
void check_at_ends(const HostFunctions& host, CheckRun& run) {
  StoreSession session(
      host, run, "patient_move_at_ends",
      {"FirstPatient", "LastPatient", "NextPatient", "PrevPatient", "GetPatientPid"});
  if (!session) return;
  bool kept = true;
  std::string did;
  for (const std::int32_t order : kOrders) {
    PatientMoves moves(host, session.get(), order);
    const PatientOrder patients = patients_in(order);
    moves.last();
    const Landing next = moves.next();
    moves.first();
    const Landing prev = moves.prev();
    kept = kept && next.failed_on(patients.back()) && prev.failed_on(patients.front());
    add_part(did, order_name(order) + ": at the last, " + next.said("NextPatient") +
                      "; at the first, " + prev.said("PrevPatient"));
  }
  run.report("patient_move_at_ends", kept, did);
}

// Tells a host that really stays on the end patient from one that answers failure but lets its
// position run past the end. After a failed NextPatient at the last of N patients, PrevPatient
// must give index N - 2; a position beyond the end would give N - 1 instead. The front is the
// mirror image, where NextPatient must give index 1.
void check_step_after_failed_move(const HostFunctions& host, CheckRun& run) {
  StoreSession session(
      host, run, "patient_step_after_failed_move",
      {"FirstPatient", "LastPatient", "NextPatient", "PrevPatient", "GetPatientPid"});
  if (!session) return;
  bool kept = true;
  std::string did;
  for (const std::int32_t order : kOrders) {
    PatientMoves moves(host, session.get(), order);
    const PatientOrder patients = patients_in(order);
    moves.last();
    moves.next();
    const Landing prev = moves.prev();
    moves.first();
    moves.prev();
    const Landing next = moves.next();
    kept = kept && prev.landed_on(patients[patients.size() - 2]) && next.landed_on(patients[1]);
    add_part(did, order_name(order) + ": failed NextPatient, then " + prev.said("PrevPatient") +
                      "; failed PrevPatient, then " + next.said("NextPatient"));
  }
  run.report("patient_step_after_failed_move", kept, did);
}

// The patient must be a row of the test store's table and not null: check_seeks compares it by
// address with the first patient, then reads its PID.
struct SeekCase {
  std::string key;
  const Patient* lands_on;
};

// Each seek starts away from where it should land, so that staying put shows.
void check_seeks(const HostFunctions& host, CheckRun& run, std::string_view id, std::int32_t order,
                 const std::vector<SeekCase>& cases) {
  StoreSession session(host, run, id,
                       {"FirstPatient", "LastPatient", "SeekPatient", "GetPatientPid"});
  if (!session) return;
  PatientMoves moves(host, session.get(), order);
  const PatientOrder patients = patients_in(order);
  bool kept = true;
  std::string did;
  for (const SeekCase& seek_case : cases) {
    // Starting on the first patient suits the other cases. One that should land there starts on
    // the last instead, or a seek that did nothing would pass.
    if (seek_case.lands_on == patients.front()) {
      moves.last();
    } else {
      moves.first();
    }
    const Landing seek = moves.seek(seek_case.key);
    kept = kept && seek.landed_on(seek_case.lands_on);
    did += (did.empty() ? "key " : "; key ") + trimmed(seek_case.key.c_str()) + ": " +
           seek.said("SeekPatient");
  }
  run.report(id, kept, did);
}

// Answers null for a number not in the table, and the seek cases use the result unchecked, so the
// numbers they pass must stay in the test store.
const Patient* patient_unique(std::uint32_t unique) {
  for (const Patient& patient : kPatients) {
    if (patient.unique == unique) return &patient;
  }
  return nullptr;
}

// Four kinds of key: a stored PID lands on its own patient; 000000025, which no patient has, lands
// on the next one up, index 2; 0 lands on the first patient; and 99999999 lands on the last. All
// four must answer success, so a seek past the end is not a failure.
void check_seek_by_pid(const HostFunctions& host, CheckRun& run) {
  const PatientOrder patients = patients_in(PATIENT_ORDER_PID);
  check_seeks(host, run, "seek_patient_by_pid", PATIENT_ORDER_PID,
              {{id_key(patients[2]->pid), patients[2]},
               {id_key("000000025"), patients[2]},
               {id_key("0"), patients.front()},
               {id_key("99999999"), patients.back()}});
}

void check_seek_by_name(const HostFunctions& host, CheckRun& run) {
  // MILLER MARY and MILLER MAX: a last name alone lands on the first of them.
  check_seeks(host, run, "seek_patient_by_name", PATIENT_ORDER_NAME,
              {{name_key("MILLER"), patient_unique(4)},
               {name_key("MILLER, MAX"), patient_unique(3)},
               {name_key("ZZZ"), patients_in(PATIENT_ORDER_NAME).back()}});
}

// Finds two different patients, one by each function, so the second find has to move as well. Each
// is confirmed twice, by the PID and by the unique number read back.
void check_find(const HostFunctions& host, CheckRun& run) {
  StoreSession session(host, run, "find_patient",
                       {"FirstPatient", "FindPatientByUnique", "FindPatientByPid", "GetPatientPid",
                        "GetPatientUnique"});
  if (!session) return;
  PatientMoves moves(host, session.get(), PATIENT_ORDER_PID);
  // Answers 0 when the read fails, which counts as a mismatch as long as no patient in the test
  // store has the unique number 0.
  const auto unique_now = [&] {
    std::uint32_t unique = 0;
    return host.GetPatientUnique(session.get(), &unique) == 0 ? unique : 0;
  };
  moves.first();
  const Landing by_unique = moves.find_unique(kPatients[3].unique);
  // Has to be read before the next find changes the current patient.
  const std::uint32_t unique_after_unique = unique_now();
  const Landing by_pid = moves.find_pid(kPatients[4].pid);
  const std::uint32_t unique_after_pid = unique_now();
  run.report("find_patient",
             by_unique.landed_on(&kPatients[3]) && unique_after_unique == kPatients[3].unique &&
                 by_pid.landed_on(&kPatients[4]) && unique_after_pid == kPatients[4].unique,
             "unique " + std::to_string(kPatients[3].unique) + ": " +
                 by_unique.said("FindPatientByUnique") + ", GetPatientUnique " +
                 std::to_string(unique_after_unique) + "; PID " + std::string(kPatients[4].pid) +
                 ": " + by_pid.said("FindPatientByPid") + ", GetPatientUnique " +
                 std::to_string(unique_after_pid));
}

void check_find_unknown(const HostFunctions& host, CheckRun& run) {
  StoreSession session(host, run, "find_patient_unknown",
                       {"FindPatientByUnique", "FindPatientByPid", "GetPatientPid"});
  if (!session) return;
  PatientMoves moves(host, session.get(), PATIENT_ORDER_PID);
  // Must stay a number no patient in the test store has.
  constexpr std::uint32_t kUnknownUnique = 999;
  // Between two stored PIDs: a find that seeks would land on the next one.
  constexpr std::string_view kUnknownPid = "000000025";
  // Index 1 is the patient just below the unknown PID, so a find that moved on to the next higher
  // one would land on index 2 and be seen. A first find that moves the current patient also spoils
  // the second, which is judged against the same patient.
  const Patient* kept_on = &kPatients[1];
  moves.find_unique(kept_on->unique);
  const Landing by_unique = moves.find_unique(kUnknownUnique);
  const Landing by_pid = moves.find_pid(kUnknownPid);
  run.report("find_patient_unknown", by_unique.failed_on(kept_on) && by_pid.failed_on(kept_on),
             "at " + std::string(kept_on->pid) + ", unique " + std::to_string(kUnknownUnique) +
                 ": " + by_unique.said("FindPatientByUnique") + "; PID " +
                 std::string(kUnknownPid) + ": " + by_pid.said("FindPatientByPid"));
}

// The sample list names each sample's patient between its steps.
void check_moves_kept_apart(const HostFunctions& host, CheckRun& run) {
  StoreSession session(
      host, run, "moves_kept_apart",
      {"FindSampleByUnique", "FindPatientByUnique", "NextPatient", "NextSample", "GetSampleId"});
  if (!session) return;
  const auto& samples = test_store::kSamples;
  // This answer is not kept; if the find fails, the comparison with this sample's ID after the
  // patient moves is what should show it.
  host.FindSampleByUnique(session.get(), samples[2].unique);
  const std::int32_t found = host.FindPatientByUnique(session.get(), kPatients[0].unique);
  const std::int32_t moved = host.NextPatient(session.get(), PATIENT_ORDER_PID);
  const std::string after_patient_moves = current_sample(host, session.get());
  // Reading the current sample again is not enough: a host could keep the record but lose its
  // place in the list. From index 2 the step must reach index 3.
  const std::int32_t next = host.NextSample(session.get());
  const std::string after_next = current_sample(host, session.get());
  run.report("moves_kept_apart",
             found == 0 && moved == 0 && after_patient_moves == samples[2].id && next == 0 &&
                 after_next == samples[3].id,
             "at sample " + std::string(samples[2].id) + ", FindPatientByUnique " +
                 answered(found) + ", NextPatient " + answered(moved) + ": current sample " +
                 after_patient_moves + "; then NextSample " + answered(next) + ", current sample " +
                 after_next);
}

}  // namespace

// Each check opens its own session and reports under its own id, so one that cannot run does not
// stop the next. The calls set the order of the report lines.
void check_patient_moves(const HostFunctions& host, CheckRun& run) {
  check_first_last(host, run);
  check_step(host, run);
  check_at_ends(host, run);
  check_step_after_failed_move(host, run);
  check_seek_by_pid(host, run);
  check_seek_by_name(host, run);
  check_find(host, run);
  check_find_unknown(host, run);
  check_moves_kept_apart(host, run);
}

}  // namespace hostcheck
