// Each lookup's lines when the store or the date formatter does not give one
// line's field: that field is blank, and nothing of the line built before it
// (the store's earlier current patient, an earlier date) shows there.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixture/host_records.h"
#include "fixture/host_test.h"
#include "fixture/memory_host.h"
#include "lablookup.h"
#include "lookup_screen.h"

namespace {

using fixture::MemoryHost;

enum class Lookup { kSample, kPatientPid, kPatientSample, kVisit };

// Where a field stands in a line's data.
struct Field {
  int column = 0;
  int width = 0;
};

// S = 5 and P = 8, so the windows stand where the lookups' own tests have them.
constexpr Field kSampleName{6, 30};
constexpr Field kSampleDate{37, 10};
constexpr Field kPatientPid{0, 8};
constexpr Field kPatientBirthDate{56, 10};
constexpr Field kPatientSampleId{0, 5};
constexpr Field kPatientSampleDate{6, 10};
constexpr Field kVisitDate{21, 8};

struct LineCase {
  const char* name;
  Lookup lookup;
  Field field;
  std::function<void(MemoryHost&, fixture::HostCalls&)> arrange;
  std::vector<std::string> shown;  // the field on each line, top down, without blanks around it
};

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

class LineFields : public fixture::HostTest {
 protected:
  // Patients 1 Smith and 2 Jones; samples S0001 and S0002 of patient 1,
  // S0003 of patient 2, dated 20240101 .. 20240103; patient 1's visits
  // V1 and V2, dated 20240105 and 20240106.
  void give_records() {
    auto& host = MemoryHost::instance();
    host.sample_width = 5;
    host.sample_justification = 3;
    host.patients = {{.unique = 1,
                      .pid = "00000001",
                      .last_name = "Smith",
                      .first_name = "John",
                      .birth_date = 19500101,
                      .visits = {{.unique = 11, .id = "V1", .date = 20240105},
                                 {.unique = 12, .id = "V2", .date = 20240106}}},
                     {.unique = 2,
                      .pid = "00000002",
                      .last_name = "Jones",
                      .first_name = "Ann",
                      .birth_date = 19600202}};
    host.samples = {{.unique = 101, .id = "S0001", .patient = 1, .date = 20240101},
                    {.unique = 102, .id = "S0002", .patient = 1, .date = 20240102},
                    {.unique = 103, .id = "S0003", .patient = 2, .date = 20240103}};
    records_.set_message_window(host_window());
    records_.set_tech_code("    ");
  }

  // The field on each line of the lookup's list, which is left with Escape.
  std::vector<std::string> fields_shown(Lookup lookup, Field field) {
    press({TS_KEY_ESCAPE});
    int frame = 0;
    int data = 0;
    int width = 0;
    switch (lookup) {
      case Lookup::kSample:
        EXPECT_EQ(lookup_sample(records_.get(), 0, nullptr, 0, 0), 0u);
        frame = 15, data = 18, width = 47;
        break;
      case Lookup::kPatientPid:
        EXPECT_EQ(lookup_patient_PID(records_.get(), nullptr, 0, 0), 0u);
        frame = 6, data = 8, width = 66;
        break;
      case Lookup::kPatientSample:
        EXPECT_EQ(lookup_patient_sample(records_.get(), 1, 0, 0), 0u);
        frame = 1, data = 2, width = 74;
        break;
      case Lookup::kVisit:
        EXPECT_EQ(lookup_patient_visit(records_.get(), 1), 0u);
        frame = 23, data = 25, width = 29;
        break;
    }
    std::vector<std::string> fields;
    for (const std::string& line :
         lookup_test::window_lines(rows_at_last_wait(), frame, data, width)) {
      fields.push_back(trimmed(line.substr(static_cast<std::size_t>(field.column),
                                           static_cast<std::size_t>(field.width))));
    }
    return fields;
  }

  fixture::HostRecords records_;
};

// The sample list is built from its last sample back, the others from their
// first line down: a fault on a getter's second call is the second line built.
TEST_F(LineFields, AFieldTheHostDoesNotGiveIsBlankNeverTheLineBeforeIt) {
  const LineCase cases[] = {
      {"sample lookup: a sample whose patient row is gone",
       Lookup::kSample,
       kSampleName,
       [](MemoryHost& host, fixture::HostCalls&) { host.sample(102)->patient = 99; },
       {"Smith, John", "", "Jones, Ann"}},
      {"sample lookup: a patient the store cannot read",
       Lookup::kSample,
       kSampleName,
       [](MemoryHost&, fixture::HostCalls& calls) { calls.fail_call("FindPatientByUnique", 2); },
       {"Smith, John", "", "Jones, Ann"}},
      {"sample lookup: a sample whose patient cannot be read",
       Lookup::kSample,
       kSampleName,
       [](MemoryHost&, fixture::HostCalls& calls) { calls.fail_call("GetSamplePatientUnique", 2); },
       {"Smith, John", "", "Jones, Ann"}},
      {"sample lookup: a date the formatter does not write",
       Lookup::kSample,
       kSampleDate,
       [](MemoryHost&, fixture::HostCalls& calls) { calls.fail_call("FormatDate", 2); },
       {"20240101", "", "20240103"}},
      {"patient lookup: a PID the store does not write",
       Lookup::kPatientPid,
       kPatientPid,
       [](MemoryHost&, fixture::HostCalls& calls) { calls.fail_call("GetPatientPid", 2); },
       {"00000001", ""}},
      {"patient lookup: a birth date that cannot be read",
       Lookup::kPatientPid,
       kPatientBirthDate,
       [](MemoryHost&, fixture::HostCalls& calls) { calls.fail_call("GetPatientBirthDate", 2); },
       {"0019500101", ""}},
      {"patient sample lookup: a sample ID the store does not write",
       Lookup::kPatientSample,
       kPatientSampleId,
       [](MemoryHost&, fixture::HostCalls& calls) { calls.fail_call("GetSampleId", 2); },
       {"S0002", ""}},
      {"patient sample lookup: a date the formatter does not write",
       Lookup::kPatientSample,
       kPatientSampleDate,
       [](MemoryHost&, fixture::HostCalls& calls) { calls.fail_call("FormatDate", 2); },
       {"20240102", ""}},
      {"visit lookup: a date the formatter does not write",
       Lookup::kVisit,
       kVisitDate,
       [](MemoryHost&, fixture::HostCalls& calls) { calls.fail_call("FormatDate", 2); },
       {"20240105", ""}},
  };
  for (const LineCase& c : cases) {
    give_records();
    calls().reset();
    c.arrange(MemoryHost::instance(), calls());
    EXPECT_EQ(fields_shown(c.lookup, c.field), c.shown) << c.name;
    EXPECT_EQ(MemoryHost::instance().open_stores, 0) << c.name;
  }
}

}  // namespace
