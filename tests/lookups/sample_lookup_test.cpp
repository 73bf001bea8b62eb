// The sample lookup over the in-memory store: exact matches, where the list
// starts, marked samples, the display line, remembering, and its cost.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "fault_outcomes.h"
#include "fixture/host_records.h"
#include "fixture/host_test.h"
#include "fixture/memory_host.h"
#include "host/screen/screen_control.h"
#include "lablookup.h"
#include "lookup_screen.h"

namespace {

using fixture::MemoryHost;

std::string sample_id(int n) {
  char id[16];
  std::snprintf(id, sizeof id, "S%04d", n);
  return id;
}
uint32_t unique_of(int n) {
  return 1000u + static_cast<uint32_t>(n);
}

class SampleLookup : public fixture::HostTest {
 protected:
  void SetUp() override {
    fixture::HostTest::SetUp();
    auto& host = MemoryHost::instance();
    host.sample_width = 5;  // "S0001"
    host.sample_justification = 3;
    host.patients = {{.unique = 1,
                      .pid = "P1",
                      .last_name = "Smith",
                      .first_name = "John",
                      .middle_initial = 'Q'},
                     {.unique = 2, .pid = "P2", .last_name = "Jones", .first_name = "Ann"}};
  }
  // Samples S0001 .. S<count>, dated 20240100 + n, of patients 1 and 2 in turn.
  void give_samples(int count) {
    for (int n = 1; n <= count; ++n) {
      MemoryHost::instance().samples.push_back({.unique = unique_of(n),
                                                .id = sample_id(n),
                                                .patient = 1 + static_cast<uint32_t>(n % 2),
                                                .date = 20240100u + static_cast<uint32_t>(n)});
    }
  }
  fixture::SampleRow& sample(int n) { return *MemoryHost::instance().sample(unique_of(n)); }

  uint32_t run(const char* typed, int32_t length, int32_t search_first, int32_t include_marked,
               std::initializer_list<TsKey> keys) {
    press(keys);
    calls().clear_log();
    return lookup_sample(records_.get(), include_marked, typed, length, search_first);
  }
  uint32_t run(const char* typed, std::initializer_list<TsKey> keys, int32_t include_marked = 0) {
    return run(typed, typed != nullptr ? static_cast<int32_t>(std::strlen(typed)) : 0, 0,
               include_marked, keys);
  }
  // S = 5: the data width is 47, the window at column 15, data from column 18.
  std::vector<std::string> lines() const {
    return lookup_test::window_lines(rows_at_last_wait(), 15, 18, 47);
  }
  std::vector<std::string> ids_shown() const {
    std::vector<std::string> ids;
    for (const auto& line : lines()) ids.push_back(line.substr(0, 5));
    return ids;
  }
  std::vector<std::string> ids(int first, int last) const {
    std::vector<std::string> result;
    for (int n = first; n <= last; ++n) result.push_back(sample_id(n));
    return result;
  }
  std::map<std::string, std::string>& settings() { return MemoryHost::instance().settings; }

  fixture::HostRecords records_;
};

TEST_F(SampleLookup, ExactMatchReturnsAtOnceAndRemembersSampleAndPatient) {
  give_samples(5);
  EXPECT_EQ(run("s0003", 5, 1, 0, {}), 0u) << "IDs are matched as stored";
  EXPECT_EQ(run("  S0003", 7, 1, 0, {}), unique_of(3));
  EXPECT_EQ(calls().count("ts_window_new"), 0) << "no list is shown";
  EXPECT_EQ(settings().at("L_samall:2F"), "3EB");
  EXPECT_EQ(settings().at("L_pat:2F"), "2");
}

TEST_F(SampleLookup, ExactMatchOnAMarkedSample) {
  give_samples(5);
  sample(3).state = 1;
  EXPECT_EQ(run("S0003", 5, 1, 0, {TS_KEY_ENTER}), 0u) << "refused without include_marked";
  EXPECT_EQ(calls().count("ts_window_new"), 0);
  EXPECT_TRUE(settings().empty()) << "a refused match is not remembered";
  EXPECT_EQ(run("S0003", 5, 1, 1, {}), unique_of(3)) << "accepted with include_marked";
}

TEST_F(SampleLookup, NoExactMatchOpensTheListAtTheKey) {
  give_samples(40);
  // search_first 0 with an existing ID, and a typed ID that does not exist.
  EXPECT_EQ(run("S0020", {TS_KEY_ENTER}), unique_of(20));
  EXPECT_EQ(ids_shown(), ids(10, 29)) << "the start sample on line 10";
  EXPECT_EQ(run("S0020X", 6, 1, 0, {TS_KEY_ENTER}), unique_of(21)) << "seeks to the key's place";
}

TEST_F(SampleLookup, WhereTheListStartsWithoutAnExactMatch) {
  give_samples(40);
  // No text, nothing remembered: the last sample.
  EXPECT_EQ(run(nullptr, {TS_KEY_ENTER}), unique_of(40));
  EXPECT_EQ(ids_shown(), ids(21, 40));
  // No text: the remembered sample (just written by that choice).
  settings()["L_samall:2F"] = "3FC";  // S0020
  EXPECT_EQ(run(nullptr, {TS_KEY_ENTER}), unique_of(20));
  // A remembered sample that is gone: the last sample again.
  settings()["L_samall:2F"] = "9999";
  EXPECT_EQ(run(nullptr, {TS_KEY_ENTER}), unique_of(40));
  // Text of length 0: a key of 20 blanks, before every ID: the first sample.
  EXPECT_EQ(run("S0020", 0, 1, 0, {TS_KEY_ENTER}), unique_of(1));
  EXPECT_EQ(MemoryHost::instance().last_seek_key, std::string(20, ' '));
  EXPECT_EQ(calls().count("FindSampleById"), 0) << "no exact match without characters";
}

TEST_F(SampleLookup, StartOnAMarkedSampleMovesToTheNearestUnmarkedBeforeIt) {
  give_samples(40);
  sample(20).state = 1;
  sample(19).state = 1;
  EXPECT_EQ(run("S0020", {TS_KEY_ENTER}), unique_of(18));
  EXPECT_EQ(ids_shown().front(), "S0008");
}

TEST_F(SampleLookup, AllMarkedFromTheStartBackIsAnEmptyList) {
  give_samples(10);
  for (int n = 1; n <= 5; ++n) sample(n).state = 1;
  EXPECT_EQ(run("S0005", {TS_KEY_ENTER}), 0u) << "even with unmarked samples after it";
  EXPECT_EQ(calls().count("ts_window_draw"), 0);
  EXPECT_TRUE(settings().empty());
}

TEST_F(SampleLookup, MarkedSamplesArePassedOverInTheDirectionOfTheMove) {
  give_samples(40);
  sample(1).state = 1;
  sample(2).state = 1;
  sample(30).state = 1;
  EXPECT_EQ(run(nullptr, {TS_KEY_HOME, TS_KEY_ENTER}), unique_of(3)) << "Home: the first unmarked";
  EXPECT_EQ(ids_shown().front(), "S0003");
  EXPECT_EQ(ids_shown().size(), 20u);
  EXPECT_EQ(ids_shown()[19], "S0022");
  // Scrolling down over the marked S0030.
  EXPECT_EQ(run("S0029", {TS_KEY_PGDN, TS_KEY_ENTER}), unique_of(20));
  const auto shown = ids_shown();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "S0030"), 0);
  EXPECT_EQ(shown.back(), "S0040");
}

// A move that fails leaves this store on the marked sample it reached; the
// next request from the same reference, in either direction, must not step
// on from there.
TEST_F(SampleLookup, ARefusedRequestNeverShowsASampleTwice) {
  struct Case {
    const char* name;
    int count;
    std::vector<int> marked;
    const char* typed;
    std::vector<TsKey> keys;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"the backward fill meets a marked first sample", 5, {1}, "S0002", {TS_KEY_ENTER}, ids(2, 5)},
      {"one sample between marked ones, Up and Down",
       3,
       {1, 3},
       "S0002",
       {TS_KEY_UP, TS_KEY_DOWN, TS_KEY_UP, TS_KEY_DOWN, TS_KEY_ENTER},
       ids(2, 2)},
  };
  for (const Case& c : cases) {
    MemoryHost::instance().samples.clear();
    give_samples(c.count);
    for (int n : c.marked) sample(n).state = 1;
    for (TsKey key : c.keys) screen().push_key(key);
    calls().clear_log();
    EXPECT_NE(lookup_sample(records_.get(), 0, c.typed, 5, 0), 0u) << c.name;
    EXPECT_EQ(ids_shown(), c.shown) << c.name;
  }
}

TEST_F(SampleLookup, IncludedMarkedSamplesShowTheirDateInParentheses) {
  give_samples(3);
  sample(1).state = 1;
  sample(2).state = 1;
  sample(2).date = 0;
  auto& host = MemoryHost::instance();
  host.samples[0].id = "S0001-LONGER";  // an ID longer than S shows its first S characters
  EXPECT_EQ(run(nullptr, {TS_KEY_ENTER}, 1), unique_of(3));
  const std::string name1 = "Jones, Ann                    ";  // patient 2, 30 wide
  const std::string name2 = "Smith, John Q.                ";
  EXPECT_EQ(lines(), (std::vector<std::string>{"S0001 " + name1 + " (20240101)",
                                               "S0002 " + name2 + "           ",
                                               "S0003 " + name1 + "  20240103 "}));
}

TEST_F(SampleLookup, ChoosingFromTheListRemembersSampleThenPatient) {
  give_samples(5);
  EXPECT_EQ(run(nullptr, {TS_KEY_UP, TS_KEY_ENTER}), unique_of(4));
  EXPECT_EQ(settings().at("L_samall:2F"), "3EC");
  EXPECT_EQ(settings().at("L_pat:2F"), "1");
  const auto writes = calls().calls_among({"WriteSetting", "CloseSampleStore"});
  EXPECT_EQ(writes, (std::vector<std::string>{"WriteSetting", "WriteSetting", "CloseSampleStore"}))
      << "both written while the store is open";
}

// The pair is written sample first; when the store refuses the sample, the
// patient is not written either, so the two never name different choices.
TEST_F(SampleLookup, ASampleTheStoreCannotRememberLeavesBothEntriesAsTheyWere) {
  give_samples(5);
  struct Case {
    const char* name;
    const char* typed;
    int32_t search_first;
    std::initializer_list<TsKey> keys;
    uint32_t chosen;
  };
  const Case cases[] = {{"exact match", "S0004", 1, {}, unique_of(4)},
                        {"from the list",
                         nullptr,
                         0,
                         {TS_KEY_DOWN, TS_KEY_DOWN, TS_KEY_DOWN, TS_KEY_ENTER},
                         unique_of(4)}};
  for (const Case& c : cases) {
    // S0001 and its patient; the list starts there.
    settings() = {{"L_samall:2F", "3E9"}, {"L_pat:2F", "2"}};
    calls().fail_call("WriteSetting", 1);
    const int32_t length = c.typed != nullptr ? 5 : 0;
    EXPECT_EQ(run(c.typed, length, c.search_first, 0, c.keys), c.chosen)
        << c.name << ": the choice stands";
    EXPECT_EQ(calls().count("WriteSetting"), 1) << c.name << ": the patient is not written";
    EXPECT_EQ(settings(),
              (std::map<std::string, std::string>{{"L_samall:2F", "3E9"}, {"L_pat:2F", "2"}}))
        << c.name;
  }
}

TEST_F(SampleLookup, NothingIsRememberedWithoutAChoice) {
  give_samples(5);
  settings()["L_samall:2F"] = "3E9";
  EXPECT_EQ(run(nullptr, {TS_KEY_ESCAPE}), 0u);
  EXPECT_EQ(run("S0099", 5, 1, 0, {TS_KEY_ESCAPE}), 0u);
  EXPECT_EQ(settings(), (std::map<std::string, std::string>{{"L_samall:2F", "3E9"}}));
}

TEST_F(SampleLookup, TheRememberedPatientStartsTheNextPatientList) {
  give_samples(5);
  MemoryHost::instance().patients.push_back({.unique = 3, .pid = "P3", .last_name = "Adams"});
  EXPECT_EQ(run("S0004", 5, 1, 0, {}), unique_of(4));  // patient 1
  press({TS_KEY_ENTER});
  EXPECT_EQ(lookup_patient_name(records_.get(), nullptr, 0), 1u);
}

TEST_F(SampleLookup, ScrollingCostsOneStoreMovePerRow) {
  give_samples(60);
  // Start on S0020: the window holds S0010 .. S0029, and S0029, the last
  // sample delivered, is the bottom line.
  EXPECT_EQ(run("S0020", {TS_KEY_PGDN, TS_KEY_ENTER}), unique_of(30));
  const auto keys = lookup_test::calls_between(calls().log(), "ts_window_run", "ts_window_close");
  EXPECT_EQ(lookup_test::count_of(keys, "NextSample"), 20);
  EXPECT_EQ(lookup_test::count_of(keys, "FindSampleByUnique"), 0);
  EXPECT_EQ(lookup_test::count_of(keys, "PrevSample"), 0);
}

TEST_F(SampleLookup, StoreThatCannotBeOpenedReturnsNothingAndShowsNothing) {
  give_samples(5);
  calls().fail_call("OpenSampleStore", 1);
  EXPECT_EQ(lookup_sample(records_.get(), 0, nullptr, 0, 0), 0u);
  EXPECT_EQ(screen().text(), std::string(24, '\n'));
}

// Every host call failing in turn: nothing or a listed sample comes back, and
// a remembered entry is written only with a sample that was returned, and the
// patient only with its sample, which it is the patient of.
TEST_F(SampleLookup, EveryInjectedFaultEndsCleanly) {
  give_samples(30);
  sample(7).state = 1;
  int run_number = 0;
  sweep_faults([&](const std::string& run) {
    settings().clear();
    press({TS_KEY_PGUP, TS_KEY_DOWN, TS_KEY_HOME, TS_KEY_END, TS_KEY_UP, TS_KEY_ENTER});
    const uint32_t chosen = lookup_sample(records_.get(), 0, "S0012", 5, ++run_number % 2);
    EXPECT_TRUE(chosen == 0 || (chosen >= unique_of(1) && chosen <= unique_of(30)))
        << run << ": " << chosen;
    if (chosen == 0) {
      EXPECT_EQ(settings().count("L_samall:2F"), 0u) << run;
    }
    if (settings().count("L_pat:2F") != 0) {
      char sample_entry[16];
      std::snprintf(sample_entry, sizeof sample_entry, "%X", static_cast<unsigned>(chosen));
      EXPECT_EQ(settings()["L_samall:2F"], sample_entry) << run << ": a patient without its sample";
      EXPECT_EQ(settings()["L_pat:2F"], std::to_string(1 + (chosen - unique_of(0)) % 2))
          << run << ": another sample's patient";
    }
  });
}

// The exact match under each fault, by the host's answers: a store that
// cannot be opened, a sample not found or whose id cannot be read give
// nothing (a list opened without a key is left at once); a format the
// settings store does not give is width 0, which matches the ID as typed;
// a state that cannot be read is not marked; the context id is the host's
// whatever it answers; a sample whose patient cannot be read is not
// remembered; a sample entry that cannot be read counts as none; a sample
// the settings store does not take leaves the patient unwritten; a patient
// it does not take has the sample's entry put back (empty: there was none),
// unless that write fails too.
TEST_F(SampleLookup, AnExactMatchUnderEachFaultHasItsDocumentedOutcome) {
  give_samples(3);
  const uint32_t chosen = unique_of(3);
  const std::map<std::string, std::string> both = {{"L_samall:2F", "3EB"}, {"L_pat:2F", "2"}};
  const std::map<std::string, std::string> sample_only = {{"L_samall:2F", "3EB"}};
  const lookup_test::Outcome clean = {chosen, both};
  const lookup_test::Outcome nothing = {0, {}};
  const lookup_test::Outcome not_remembered = {chosen, {}};
  const std::vector<lookup_test::FaultRow> rows = {
      {"OpenSampleStore", nothing, nothing},
      {"GetIdFormats", clean, nothing},
      {"FindSampleById", nothing, nothing},
      {"GetSampleState", clean, nothing},
      {"GetSampleUnique", nothing, nothing},
      {"GetSamplePatientUnique", not_remembered, not_remembered},
      {"CurrentContextId", clean, not_remembered},
      {"ReadSetting", clean, not_remembered},
      {"WriteSetting", not_remembered, not_remembered},
      {"CurrentContextId", clean, {chosen, sample_only}},
      {"WriteSetting", {chosen, {{"L_samall:2F", ""}}}, {chosen, sample_only}},
      {"CloseSampleStore", clean, clean},
  };
  sweep_faults([&](const std::string& run) {
    settings().clear();
    const uint32_t result = lookup_sample(records_.get(), 0, "S0003", 5, 1);
    const lookup_test::Outcome want = lookup_test::expected_outcome(rows, clean, calls(), run);
    EXPECT_EQ(result, want.chosen) << run;
    EXPECT_EQ(settings(), want.remembered) << run;
  });
}

}  // namespace
