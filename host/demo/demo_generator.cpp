// Filling a demo database: the fixed catalogue, then patients (the special
// ones first), samples in the order a laboratory numbers them, their
// procedures and the patients' visits, all in one transaction. Progress is
// told in three stages, patients, samples (their procedures go with them)
// and visits, each in steps of kProgressStep rows so that the fill's inner
// loops stay as cheap as without anyone watching.
#include "host/demo/demo_generator.h"

#include <array>
#include <chrono>
#include <optional>
#include <vector>

#include "host/demo/demo_catalogue.h"
#include "host/demo/demo_names.h"
#include "host/demo/demo_random.h"
#include "host/store/collation/icu_loader.h"
#include "host/store/collation/name_collation.h"
#include "host/store/store_backend.h"
#include "host/store/store_error.h"

namespace host::store {
namespace {

namespace chrono = std::chrono;
using host::progress::WorkProgress;

// Fixed, not today's date: the same seed must give the same database.
constexpr chrono::year_month_day kFirstSampleDay{chrono::year(2019), chrono::January,
                                                 chrono::day(1)};
constexpr chrono::year_month_day kLastSampleDay{chrono::year(2026), chrono::November,
                                                chrono::day(30)};
constexpr chrono::year_month_day kFirstBirthDay{chrono::year(1925), chrono::January,
                                                chrono::day(1)};
constexpr chrono::year_month_day kLastBirthDay{chrono::year(2018), chrono::December,
                                               chrono::day(31)};

constexpr int64_t kListed = 7;
constexpr int64_t kPassedOver = 0;
constexpr int64_t kFirstRegularPid = 1000;

// Rows between two reports of progress.
constexpr int64_t kProgressStep = 1024;

// Samples carry 1 to 20 procedures, mostly few.
constexpr unsigned kProcCountWeights[] = {22, 18, 14, 11, 8, 6, 5, 4, 3, 2,
                                          2,  1,  1,  1,  1, 1, 1, 1, 1, 1};
// Ordinary patients have 0 to 6 visits.
constexpr unsigned kVisitCountWeights[] = {10, 40, 22, 12, 8, 5, 3};
// Procedure status codes of the demo: mostly reported, some pending.
constexpr unsigned kProcStatusWeights[] = {15, 10, 75};

struct SpecialPatient {
  std::string_view pid;
  std::string_view last_name;
  std::string_view first_name;
  std::string_view middle_initial;
  std::optional<uint32_t> birth_date;  // none: NULL, cannot be read
  int birth_date_kind;
  int64_t list_code;
  std::string_view list_text;
  int samples;
  int visits;
};

const SpecialPatient kSpecialPatients[] = {
    {demo_pid::kNoSamples, "Abernathy", "Quentin", "", 19580312, 1, kListed, "", 0, 0},
    {demo_pid::kOneSample, "Okonkwo", "Adaeze", "N", 19910704, 1, kListed, "Outpatient", 1, 1},
    {demo_pid::kManyVisits, "Lindqvist", "Ingrid", "M", 19671120, 1, kListed, "Dialysis", 25, 24},
    {demo_pid::kLongHistory, "Fairbanks", "Harold", "J", 19440229, 1, kListed, "Ward 4B", 420, 60},
    {demo_pid::kMerged, "Castellano", "Rosa", "", 19830515, 1, kPassedOver, "merged into 00000006",
     0, 0},
    {demo_pid::kMergedInto, "Castellano", "Rosa", "", 19830515, 1, kListed, "", 3, 2},
    {demo_pid::kNoBirthDate, "Nakamura", "Kenji", "", std::nullopt, 1, kListed, "Emergency", 2, 1},
    {demo_pid::kApproximateBirth, "Brennan", "Siobhan", "", 19500101, 0, kListed, "", 2, 1},
    {demo_pid::kFamilyFirst, "Whitfield", "Thomas", "A", 19700101, 1, kListed, "", 2, 1},
    {"00000010", "WHITFIELD", "THOMAS", "B", 19981008, 1, kListed, "", 1, 1},
    {"00000011", "Whitfield", "Thomas", "", 20050617, 1, kListed, "", 1, 0},
    {demo_pid::kFamilyLast, "whitfield", "Emma", "r", 20080203, 1, kListed, "Maternity", 1, 1},
    {demo_pid::kAccented, "Mülheim", "Jürgen", "K", 19620914, 1, kListed, "", 2, 1},
    {demo_pid::kBeyondHostSet, "Łęcka", "Wiesława", "", 19770330, 1, kListed, "Outpatient", 1, 0},
};
constexpr std::size_t kSpecialCount = std::size(kSpecialPatients);
// Every fifth sample of this one is marked, so "unmarked only" differs.
constexpr std::size_t kMarkedEveryFifth = 2;
// The one sample of this one carries 20 procedures, as many as any sample.
constexpr std::size_t kTwentyProcedures = 1;

int days_of(chrono::year_month_day date) {
  return static_cast<int>(chrono::sys_days(date).time_since_epoch().count());
}

uint32_t stored_date(int day_number) {
  const chrono::year_month_day date{chrono::sys_days(chrono::days(day_number))};
  // The demo's years are all after year 0.
  return static_cast<uint32_t>(static_cast<int>(date.year())) * 10000 +
         static_cast<unsigned>(date.month()) * 100 + static_cast<unsigned>(date.day());
}

uint32_t random_date(DemoRandom& random, chrono::year_month_day first,
                     chrono::year_month_day last) {
  return stored_date(static_cast<int>(random.between(days_of(first), days_of(last))));
}

// Capitals of every letter, accented ones too (Müller becomes MÜLLER).
std::string upper(std::string_view text) {
  const auto to_upper = icu_functions().to_upper;
  const auto length = static_cast<int32_t>(text.size());
  // Capitals may take more bytes (ß becomes SS): asked again with the room needed.
  std::string result(text.size(), '\0');
  const int32_t needed = to_upper(text.data(), length, result.data(), length);
  result.resize(static_cast<std::size_t>(needed));
  if (needed > length) to_upper(text.data(), length, result.data(), needed);
  return result;
}

// `number` zero-filled to `width` digits after `prefix`: "S26" + 0012345.
std::string zero_filled(std::string_view prefix, int64_t number, int width) {
  std::string digits = std::to_string(number);
  std::string text(prefix);
  if (static_cast<int>(digits.size()) < width)
    text.append(static_cast<std::size_t>(width) - digits.size(), '0');
  text.append(digits);
  return text;
}

// Tells `progress` of one stage's rows as they are made: every
// kProgressStep rows, and the last one.
class StageCount {
 public:
  StageCount(WorkProgress& progress, std::string_view what, int64_t total) : progress_(progress) {
    progress_.begin(what, total);
  }
  void one_more() {
    if (++done_ % kProgressStep == 0) progress_.advance(done_);
  }
  // The stage's end: the rows short of the last full step.
  void done() { progress_.advance(done_); }

 private:
  WorkProgress& progress_;
  int64_t done_ = 0;
};

class DemoFiller {
 public:
  DemoFiller(RowWriter& rows, const DemoOptions& options, WorkProgress& progress)
      : rows_(rows),
        progress_(progress),
        random_(options.seed),
        sample_count_(options.samples),
        passwords_(options.passwords) {
    for (const DemoProc& proc : demo_procs()) proc_order_.push_back(proc.procno);
  }

  DemoSummary fill() {
    write_demo_catalogue(rows_, passwords_);
    insert_patients();
    // The stamp says which collation made the keys, so a store reads them as current.
    rows_.write(StoreTable::kSetting,
                {{RowValue::text(kCollationKeysSetting), RowValue::text(collation_.stamp())}});
    insert_samples();
    insert_visits();
    return summary_;
  }

 private:
  struct Patient {
    int64_t unique;
    std::string pid;
    std::string last_name;
    std::string first_name;
    std::string middle_initial;
    std::optional<uint32_t> birth_date;
    int birth_date_kind = 1;
    int64_t list_code = kListed;
    std::string list_text;
  };

  RowWriter& rows_;
  WorkProgress& progress_;
  DemoRandom random_;
  int64_t sample_count_;
  std::optional<HashCost> passwords_;
  // The demo names no host.collation: its keys are the root collation's.
  NameCollation collation_{""};
  DemoSummary summary_;
  std::vector<uint32_t> sample_owners_;  // ordinary patients that may have samples
  std::vector<uint16_t> proc_order_;
  int64_t regular_first_unique_ = 0;
  int64_t regular_last_unique_ = 0;

  void insert_patient(const Patient& patient) {
    using V = RowValue;
    const std::string key =
        collation_.order_key(patient.last_name, patient.first_name, patient.middle_initial);
    rows_.write(StoreTable::kPatient,
                {{V::number(patient.unique), V::text(patient.pid), V::text(patient.last_name),
                  V::text(patient.first_name), V::text(patient.middle_initial),
                  patient.birth_date ? V::number(*patient.birth_date) : V::null(),
                  V::number(patient.birth_date_kind), V::number(patient.list_code),
                  V::text(patient.list_text), V::blob(key)}});
    ++summary_.patients;
  }

  Patient random_patient(int64_t unique, int64_t pid_number) {
    Patient patient;
    patient.unique = unique;
    patient.pid = zero_filled("", pid_number, 8);
    patient.last_name = random_.pick(demo_last_names());
    patient.first_name = random_.pick(demo_first_names());
    if (random_.chance(600)) {
      patient.middle_initial = std::string(1, static_cast<char>('A' + random_.below(26)));
    }
    if (random_.chance(50)) {  // registered in capitals
      patient.last_name = upper(patient.last_name);
      patient.first_name = upper(patient.first_name);
    }
    if (random_.chance(10)) {
      patient.birth_date = std::nullopt;
    } else if (random_.chance(30)) {  // only the year is known
      patient.birth_date_kind = 0;
      patient.birth_date =
          random_date(random_, kFirstBirthDay, kLastBirthDay) / 10000 * 10000 + 101;
    } else {
      patient.birth_date = random_date(random_, kFirstBirthDay, kLastBirthDay);
    }
    if (random_.chance(150)) patient.list_text = random_.pick(demo_list_texts());
    return patient;
  }

  void insert_patients() {
    // About five samples a patient; PIDs with gaps, as numbers are skipped.
    const int64_t regular_count = sample_count_ / 5;
    StageCount count(progress_, "patients", static_cast<int64_t>(kSpecialCount) + regular_count);
    int64_t unique = 1;
    for (const SpecialPatient& special : kSpecialPatients) {
      count.one_more();
      insert_patient({unique++, std::string(special.pid), std::string(special.last_name),
                      std::string(special.first_name), std::string(special.middle_initial),
                      special.birth_date, special.birth_date_kind, special.list_code,
                      std::string(special.list_text)});
    }
    regular_first_unique_ = unique;
    int64_t pid_number = kFirstRegularPid;
    std::optional<Patient> previous;
    for (int64_t i = 0; i < regular_count; ++i, ++unique) {
      pid_number += 1 + static_cast<int64_t>(random_.below(3));
      Patient patient = random_patient(unique, pid_number);
      if (previous && random_.chance(5)) {
        // A duplicate registration, merged into the record before it.
        patient.last_name = previous->last_name;
        patient.first_name = previous->first_name;
        patient.middle_initial = previous->middle_initial;
        patient.birth_date = previous->birth_date;
        patient.birth_date_kind = previous->birth_date_kind;
        patient.list_code = kPassedOver;
        patient.list_text = std::string("merged into ").append(previous->pid);
      } else {
        sample_owners_.push_back(static_cast<uint32_t>(unique));
      }
      insert_patient(patient);
      count.one_more();
      previous = std::move(patient);
    }
    regular_last_unique_ = unique - 1;
    count.done();
  }

  // Who owns each sample, in sample order: the special patients their fixed
  // counts, the rest spread over ordinary patients, a twentieth of whom
  // (the chronically ill) come far more often.
  std::vector<uint32_t> sample_owner_sequence() {
    std::vector<uint32_t> owners;
    owners.reserve(static_cast<std::size_t>(sample_count_));
    for (std::size_t i = 0; i < kSpecialCount; ++i) {
      owners.insert(owners.end(), static_cast<std::size_t>(kSpecialPatients[i].samples),
                    static_cast<uint32_t>(i + 1));
    }
    const std::size_t frequent = (sample_owners_.size() + 19) / 20;
    while (static_cast<int64_t>(owners.size()) < sample_count_) {
      if (random_.chance(250)) {
        owners.push_back(sample_owners_[random_.below(frequent) * 20]);
      } else {
        owners.push_back(sample_owners_[random_.below(sample_owners_.size())]);
      }
    }
    for (std::size_t i = owners.size() - 1; i > 0; --i) {
      std::swap(owners[i], owners[random_.below(i + 1)]);
    }
    return owners;
  }

  void insert_procs(int64_t sample, int count) {
    // Distinct procedures: the first `count` of the catalogue, partly
    // shuffled anew for each sample.
    std::vector<uint16_t>& order = proc_order_;
    for (int position = 0; position < count; ++position) {
      const auto at = static_cast<std::size_t>(position);
      const std::size_t chosen = at + random_.below(order.size() - at);
      std::swap(order[at], order[chosen]);
      rows_.write(StoreTable::kSampleProc,
                  {{RowValue::number(sample), RowValue::number(int64_t{position} + 1),
                    RowValue::number(order[at]),
                    RowValue::number(static_cast<int64_t>(random_.weighted(kProcStatusWeights)))}});
      ++summary_.sample_procs;
    }
  }

  void insert_samples() {
    const std::vector<uint32_t> owners = sample_owner_sequence();
    std::array<int, kSpecialCount + 1> special_seen{};
    const int first_day = days_of(kFirstSampleDay);
    const int64_t span = int64_t{days_of(kLastSampleDay)} - first_day + 1;
    int year = 0;
    int64_t number_in_year = 0;
    StageCount count(progress_, "samples", sample_count_);
    for (int64_t i = 0; i < sample_count_; ++i) {
      // Numbered as they arrive: dates rise with the unique id, and the
      // number restarts each year.
      const uint32_t date = stored_date(first_day + static_cast<int>(i * span / sample_count_));
      const int sample_year = static_cast<int>(date / 10000);
      if (sample_year != year) {
        year = sample_year;
        number_in_year = 0;
      }
      ++number_in_year;
      const std::string sample_id = zero_filled(zero_filled("S", year % 100, 2), number_in_year, 7);
      const uint32_t owner = owners[static_cast<std::size_t>(i)];
      int64_t state = random_.chance(30) ? 1 : 0;
      int proc_count = static_cast<int>(random_.weighted(kProcCountWeights)) + 1;
      if (owner <= kSpecialCount) {
        const int seen = special_seen[owner]++;
        if (owner - 1 == kMarkedEveryFifth) state = seen % 5 == 4 ? 1 : 0;
        if (owner - 1 == kTwentyProcedures) proc_count = 20;
      }
      const int64_t unique = i + 1;
      rows_.write(StoreTable::kSample,
                  {{RowValue::number(unique), RowValue::text(sample_id), RowValue::number(owner),
                    RowValue::number(random_.chance(20) ? 0 : date), RowValue::number(state)}});
      ++summary_.samples;
      insert_procs(unique, proc_count);
      count.one_more();
    }
    count.done();
  }

  // Every visit as `visit` gets it (unique id, patient, date), drawn from
  // `random`: run once on a copy of the generator to count them, then for
  // the rows, so that the count costs the content nothing.
  template <typename Visit>
  void each_visit(DemoRandom& random, Visit visit) const {
    int64_t unique = 1;
    const auto visits_of = [&](int64_t patient, int count) {
      for (int i = 0; i < count; ++i, ++unique) {
        const uint32_t date =
            random.chance(20) ? 0 : random_date(random, kFirstSampleDay, kLastSampleDay);
        visit(unique, patient, date);
      }
    };
    for (std::size_t i = 0; i < kSpecialCount; ++i) {
      visits_of(static_cast<int64_t>(i + 1), kSpecialPatients[i].visits);
    }
    for (int64_t patient = regular_first_unique_; patient <= regular_last_unique_; ++patient) {
      visits_of(patient, static_cast<int>(random.weighted(kVisitCountWeights)));
    }
  }

  void insert_visits() {
    DemoRandom ahead = random_;
    int64_t total = 0;
    each_visit(ahead, [&](int64_t, int64_t, uint32_t) { ++total; });
    StageCount count(progress_, "visits", total);
    each_visit(random_, [&](int64_t unique, int64_t patient, uint32_t date) {
      const std::string visit_id = zero_filled("V", unique, 8);
      rows_.write(StoreTable::kVisit, {{RowValue::number(unique), RowValue::number(patient),
                                        RowValue::text(visit_id), RowValue::number(date)}});
      ++summary_.visits;
      count.one_more();
    });
    count.done();
  }
};

}  // namespace

std::string check_demo_options(const DemoOptions& options) {
  if (options.samples < kMinimumDemoSamples || options.samples > kMaximumDemoSamples) {
    return "the number of samples must be from " + std::to_string(kMinimumDemoSamples) + " to " +
           std::to_string(kMaximumDemoSamples) + ", not " + std::to_string(options.samples);
  }
  return "";
}

DemoSummary write_demo_rows(const DemoOptions& options, RowWriter& rows, WorkProgress& progress) {
  if (std::string error = check_demo_options(options); !error.empty()) throw StoreError(error);
  return DemoFiller(rows, options, progress).fill();
}

std::string generate_demo_database(const std::string& database, const DemoOptions& options,
                                   DemoSummary* summary, WorkProgress& progress) {
  if (std::string error = check_demo_options(options); !error.empty()) return error;
  DemoSummary filled;
  const CommandOutcome made = backend_for(database).demo(
      database, [&](RowWriter& rows) { filled = write_demo_rows(options, rows, progress); },
      progress);
  if (made.result != CommandResult::kDone) return made.message;
  if (summary != nullptr) *summary = filled;
  return "";
}

}  // namespace host::store
