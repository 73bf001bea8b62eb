// The remembered pair, over each way the sample lookup chooses a sample: the
// sample's entry and its patient's are written together, and whatever the
// settings store refuses, the two entries still name one choice (this one or
// the one before), never this sample beside an earlier patient.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fixture/host_records.h"
#include "fixture/host_test.h"
#include "fixture/memory_host.h"
#include "lablookup.h"

namespace {

using fixture::MemoryHost;
using Settings = std::map<std::string, std::string>;

struct Choice {
  const char* name;
  std::function<uint32_t(const fixture::HostRecords&)> choose;
  uint32_t sample;
  const char* sample_entry;   // the sample's unique in hex
  const char* patient_entry;  // its patient's
};

// S0001 .. S0005 (uniques 3E9 .. 3ED): S0001 and S0002 of patient 1, S0003
// and S0004 of patient 2, S0005 of patient 3, each dated a day later.
const Choice kChoices[] = {
    {"sample lookup, exact match",
     [](const fixture::HostRecords& records) {
       return lookup_sample(records.get(), 0, "S0004", 5, 1);
     },
     1004, "3EC", "2"},
    {"sample lookup, from the list",
     [](const fixture::HostRecords& records) {
       return lookup_sample(records.get(), 0, "S0003", 5, 0);
     },
     1003, "3EB", "2"},
};

// S0001 and its patient.
const Settings kEarlierPair = {{"L_samall:2F", "3E9"}, {"L_pat:2F", "1"}};

class RememberedPair : public fixture::HostTest {
 protected:
  void SetUp() override {
    fixture::HostTest::SetUp();
    auto& host = MemoryHost::instance();
    host.sample_width = 5;
    host.sample_justification = 3;
    host.patients = {{.unique = 1, .pid = "00000001", .last_name = "Smith"},
                     {.unique = 2, .pid = "00000002", .last_name = "Jones"},
                     {.unique = 3, .pid = "00000003", .last_name = "Brown"}};
    const uint32_t patients[] = {1, 1, 2, 2, 3};
    for (uint32_t n = 1; n <= 5; ++n) {
      host.samples.push_back({.unique = 1000 + n,
                              .id = "S000" + std::to_string(n),
                              .patient = patients[n - 1],
                              .date = 20240100 + n});
    }
    records_.set_message_window(host_window());
    records_.set_tech_code("    ");
  }
  // The choice made with Enter for a list, from `before`, with the log cleared.
  uint32_t choose(const Choice& choice, const Settings& before) {
    settings() = before;
    press({TS_KEY_ENTER});
    calls().clear_log();
    return choice.choose(records_);
  }
  Settings& settings() { return MemoryHost::instance().settings; }

  fixture::HostRecords records_;
};

// The sample's entry is read before it is written, so that it can be put back.
TEST_F(RememberedPair, TheChosenSampleIsRememberedWithItsPatient) {
  for (const Choice& c : kChoices) {
    EXPECT_EQ(choose(c, {}), c.sample) << c.name;
    EXPECT_EQ(settings(),
              (Settings{{"L_samall:2F", c.sample_entry}, {"L_pat:2F", c.patient_entry}}))
        << c.name;
    EXPECT_EQ(calls().calls_among({"ReadSetting", "WriteSetting"}),
              (std::vector<std::string>{"ReadSetting", "WriteSetting", "WriteSetting"}))
        << c.name;
  }
}

// A refused sample entry writes no patient; a refused patient entry puts the
// sample's back as it was read. Where there was none, the settings store
// (which cannot remove an entry) is given an empty one: no remembered sample.
TEST_F(RememberedPair, AnEntryTheStoreRefusesLeavesThePairAsItWas) {
  struct Refusal {
    const char* name;
    int refused_write;  // which WriteSetting call of the choice fails
    Settings before;
    Settings after;
    int writes;
  };
  const Refusal refusals[] = {
      {"the sample's entry, after an earlier pair", 1, kEarlierPair, kEarlierPair, 1},
      {"the sample's entry, with none before", 1, {}, {}, 1},
      {"the patient's entry, after an earlier pair", 2, kEarlierPair, kEarlierPair, 3},
      {"the patient's entry, with none before", 2, {}, {{"L_samall:2F", ""}}, 3},
  };
  for (const Choice& c : kChoices) {
    for (const Refusal& r : refusals) {
      calls().reset();
      calls().fail_call("WriteSetting", r.refused_write);
      EXPECT_EQ(choose(c, r.before), c.sample) << c.name << ", " << r.name << ": the choice stands";
      EXPECT_EQ(settings(), r.after) << c.name << ", " << r.name;
      EXPECT_EQ(calls().count("WriteSetting"), r.writes) << c.name << ", " << r.name;
    }
  }
}

// The refused patient's entry and the sample's put back: the next list
// without typed text starts on the earlier choice.
TEST_F(RememberedPair, AfterARefusedPatientEntryTheListStartsOnTheEarlierChoice) {
  calls().fail_call("WriteSetting", 2);
  EXPECT_EQ(choose(kChoices[0], kEarlierPair), 1004u);
  press({TS_KEY_ENTER});
  EXPECT_EQ(lookup_sample(records_.get(), 0, nullptr, 0, 0), 1001u);
  settings() = {};
  calls().fail_call("WriteSetting", 2);
  EXPECT_EQ(choose(kChoices[0], {}), 1004u);
  press({TS_KEY_ENTER});
  EXPECT_EQ(lookup_sample(records_.get(), 0, nullptr, 0, 0), 1005u)
      << "an empty entry: the last sample";
}

// The sample lookup asks the chosen sample for its patient; when that cannot
// be read, neither entry is written (no patient 0 beside the sample).
TEST_F(RememberedPair, ASampleWhosePatientCannotBeReadIsNotRemembered) {
  for (const Choice& c : kChoices) {
    calls().reset();
    choose(c, {});
    const int asked = calls().count("GetSamplePatientUnique");  // its last is the choice's
    calls().reset();
    calls().fail_call("GetSamplePatientUnique", asked);
    EXPECT_EQ(choose(c, kEarlierPair), c.sample) << c.name << ": the choice stands";
    EXPECT_EQ(settings(), kEarlierPair) << c.name;
    EXPECT_EQ(calls().count("WriteSetting"), 0) << c.name;
  }
}

}  // namespace
