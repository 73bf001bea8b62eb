// The patient lookups over the in-memory store: orders, exact matches, where
// the list starts, the list codes, the display line, remembering, and cost.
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

std::string pid_of(int n) {
  char pid[16];
  std::snprintf(pid, sizeof pid, "%08d", n);
  return pid;
}

class PatientLookup : public fixture::HostTest {
 protected:
  void SetUp() override {
    fixture::HostTest::SetUp();
    MemoryHost::instance().patient_width = 8;
  }
  // Patients 1 .. count, PIDs 00000001 ..., names Name<n> in the reverse
  // order of their PIDs, so the two orders differ.
  void give_patients(int count) {
    for (int n = 1; n <= count; ++n) {
      char last[16];
      std::snprintf(last, sizeof last, "Name%03d", count + 1 - n);
      MemoryHost::instance().patients.push_back({.unique = static_cast<uint32_t>(n),
                                                 .pid = pid_of(n),
                                                 .last_name = last,
                                                 .first_name = "F",
                                                 .birth_date = 19500000u + static_cast<uint32_t>(n),
                                                 .list_text = "List text longer than 15"});
    }
  }
  fixture::PatientRow& patient(int n) {
    return *MemoryHost::instance().patient(static_cast<uint32_t>(n));
  }

  uint32_t by_pid(const char* typed, int32_t search_first, std::initializer_list<TsKey> keys,
                  int32_t length = -1) {
    press(keys);
    calls().clear_log();
    return lookup_patient_PID(records_.get(), typed, length_of(typed, length), search_first);
  }
  uint32_t by_name(const char* typed, std::initializer_list<TsKey> keys, int32_t length = -1) {
    press(keys);
    calls().clear_log();
    return lookup_patient_name(records_.get(), typed, length_of(typed, length));
  }
  static int32_t length_of(const char* typed, int32_t length) {
    if (length >= 0 || typed == nullptr) return length < 0 ? 0 : length;
    return static_cast<int32_t>(std::strlen(typed));
  }
  // P = 8: data width 66, the window at column 6, data from column 8.
  std::vector<std::string> lines() const {
    return lookup_test::window_lines(rows_at_last_wait(), 6, 8, 66);
  }
  std::vector<std::string> pids_shown() const {
    std::vector<std::string> pids;
    for (const auto& line : lines()) pids.push_back(line.substr(0, 8));
    return pids;
  }
  std::map<std::string, std::string>& settings() { return MemoryHost::instance().settings; }

  fixture::HostRecords records_;
};

TEST_F(PatientLookup, ExactMatchInPidOrderOnly) {
  give_patients(5);
  patient(3).list_code = 0;  // never listed, yet matched exactly
  EXPECT_EQ(by_pid("3", 1, {}), 3u);
  EXPECT_EQ(calls().count("ts_window_new"), 0);
  EXPECT_EQ(settings().at("L_pat:2F"), "3");
  const auto writes = calls().calls_among({"WriteSetting", "CloseSampleStore"});
  EXPECT_EQ(writes, (std::vector<std::string>{"WriteSetting", "CloseSampleStore"}))
      << "an exact match is remembered before the store closes";
  // The name lookup never matches exactly; PID order with search_first 0 neither.
  EXPECT_EQ(by_name("Name002", {TS_KEY_ENTER}), 4u);
  EXPECT_EQ(calls().count("FindPatientByPid"), 0);
  EXPECT_EQ(by_pid("4", 0, {TS_KEY_ENTER}), 4u);
  EXPECT_EQ(calls().count("FindPatientByPid"), 0);
}

TEST_F(PatientLookup, ListStartsAtTheTypedTextInEitherOrder) {
  give_patients(40);
  EXPECT_EQ(by_pid("20", 0, {TS_KEY_ENTER}), 20u);
  EXPECT_EQ(pids_shown().front(), pid_of(10)) << "the start patient on line 10";
  // Name order: Name020 is patient 21.
  EXPECT_EQ(by_name("name020", {TS_KEY_ENTER}), 21u);
  EXPECT_EQ(pids_shown().front(), pid_of(31));
}

TEST_F(PatientLookup, SearchKeysAsTheStoreSeesThem) {
  give_patients(3);
  by_pid("  42", 0, {TS_KEY_ESCAPE});
  EXPECT_EQ(MemoryHost::instance().last_seek_key, "00000042" + std::string(12, ' '));
  by_pid("42", 0, {TS_KEY_ESCAPE}, 0);
  EXPECT_EQ(MemoryHost::instance().last_seek_key, std::string(20, ' ')) << "length 0: blanks";
  by_name("smith, jo", {TS_KEY_ESCAPE});
  EXPECT_EQ(MemoryHost::instance().last_seek_key, "smith, jo" + std::string(31, '\0'))
      << "the name key is the raw text, NUL-filled";
  const std::string long_name(45, 'a');
  by_name(long_name.c_str(), {TS_KEY_ESCAPE});
  EXPECT_EQ(MemoryHost::instance().last_seek_key, std::string(40, 'a')) << "cut at 40";
  by_name("x", {TS_KEY_ESCAPE}, 0);
  EXPECT_EQ(MemoryHost::instance().last_seek_key, std::string(40, '\0'));
}

TEST_F(PatientLookup, WithoutTextTheRememberedPatientElseTheFirst) {
  give_patients(30);
  EXPECT_EQ(by_pid(nullptr, 0, {TS_KEY_ENTER}), 1u);
  settings().clear();
  EXPECT_EQ(by_name(nullptr, {TS_KEY_ENTER}), 30u) << "the first in name order";
  settings()["L_pat:2F"] = "11";  // patient 17
  EXPECT_EQ(by_pid(nullptr, 0, {TS_KEY_ENTER}), 17u);
  settings()["L_pat:2F"] = "99";  // gone
  EXPECT_EQ(by_pid(nullptr, 0, {TS_KEY_ENTER}), 1u);
}

TEST_F(PatientLookup, UnlistedPatientsArePassedOverEverywhere) {
  give_patients(30);
  for (int n : {1, 2, 15, 30}) patient(n).list_code = 0;
  // Home and End land on the nearest listed patient.
  EXPECT_EQ(by_pid(nullptr, 0, {TS_KEY_END, TS_KEY_ENTER}), 29u);
  EXPECT_EQ(pids_shown().back(), pid_of(29));
  EXPECT_EQ(by_pid(nullptr, 0, {TS_KEY_END, TS_KEY_HOME, TS_KEY_ENTER}), 3u);
  // Scrolling in both directions steps over patient 15.
  // Patients 4 .. 24 without 15 fill the window; PgDn brings 25 .. 29 only.
  EXPECT_EQ(by_pid("14", 0, {TS_KEY_PGDN, TS_KEY_ENTER}), 9u);
  auto shown = pids_shown();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), pid_of(15)), 0);
  EXPECT_EQ(by_pid("16", 0, {TS_KEY_PGUP, TS_KEY_ENTER}), 3u);
  shown = pids_shown();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), pid_of(15)), 0);
}

// The move past an unlisted last patient fails and leaves this store on it;
// the NAV_PREV that follows, from the same patient, must not step back onto
// that patient again.
TEST_F(PatientLookup, ARefusedRequestNeverShowsAPatientTwice) {
  give_patients(2);
  patient(2).list_code = 0;
  EXPECT_EQ(by_pid(nullptr, 0, {TS_KEY_ENTER}), 1u);
  EXPECT_EQ(pids_shown(), std::vector<std::string>{pid_of(1)});
  EXPECT_EQ(calls().count("FindPatientByUnique"), 1) << "found again only after the refusal";
}

TEST_F(PatientLookup, AnyOtherListCodeEndsTheList) {
  give_patients(30);
  patient(10).list_code = 9;
  EXPECT_EQ(by_pid(nullptr, 0, {TS_KEY_PGDN, TS_KEY_ENTER}), 1u);
  EXPECT_EQ(pids_shown().size(), 9u) << "patients 1 .. 9, the window limited to them";
  // Only in that direction: End reaches the patients after it.
  settings().clear();
  EXPECT_EQ(by_pid(nullptr, 0, {TS_KEY_END, TS_KEY_ENTER}), 30u);
  EXPECT_EQ(pids_shown().front(), pid_of(22));
  settings().clear();
  patient(1).list_code = 9;
  EXPECT_EQ(by_pid(nullptr, 0, {TS_KEY_ENTER}), 0u) << "on the first request: an empty list";
  EXPECT_EQ(calls().count("ts_window_draw"), 0);
}

TEST_F(PatientLookup, TheDisplayLine) {
  give_patients(2);
  patient(1).birth_date_kind = 0;
  patient(2).birth_date.reset();  // cannot be read
  patient(2).middle_initial = 'Q';
  EXPECT_EQ(by_pid(nullptr, 0, {TS_KEY_ENTER}), 1u);
  EXPECT_EQ(lines(),
            (std::vector<std::string>{
                "00000001 Name002, F" + std::string(21, ' ') + "List text longe 0019500001",
                "00000002 Name001, F Q." + std::string(18, ' ') + "List text longe           "}));
  const auto& dates = MemoryHost::instance().format_date_calls;
  ASSERT_EQ(dates.size(), 1u) << "no date is formatted for an unreadable birth date";
  EXPECT_EQ(dates[0].style, 1) << "kind 0: style 1";
  EXPECT_EQ(dates[0].third, 1);
  EXPECT_EQ(dates[0].width, 10);
  patient(1).birth_date_kind = 1;
  by_pid(nullptr, 0, {TS_KEY_ENTER});
  EXPECT_EQ(dates.back().style, 2) << "another kind: style 2";
}

TEST_F(PatientLookup, TwentyCharacterPidsFillTheScreenWidth) {
  give_patients(3);
  MemoryHost::instance().patient_width = 20;
  patient(1).pid = "0000000000000000000A";
  EXPECT_EQ(by_pid(nullptr, 0, {TS_KEY_ENTER}), 1u);
  const auto rows = rows_at_last_wait();
  ASSERT_GT(rows.size(), 4u);
  EXPECT_EQ(rows[3][0], '+') << "the window at column 0";
  EXPECT_EQ(rows[3].size(), 79u) << "77 wide and its frame";
  EXPECT_EQ(rows[4].substr(1, 21), "0000000000000000000A ") << "lines from column 0, 78 data";
}

TEST_F(PatientLookup, WidthsAboveTwentyAreLaidOutAsTwenty) {
  give_patients(3);
  MemoryHost::instance().patient_width = 60;
  EXPECT_EQ(by_pid(nullptr, 0, {TS_KEY_ENTER}), 1u);
  const auto rows = rows_at_last_wait();
  ASSERT_GT(rows.size(), 4u);
  EXPECT_EQ(rows[3].size(), 79u) << "nothing past the screen's line";
  EXPECT_EQ(rows[4].substr(1, 22), "00000001             N");
}

TEST_F(PatientLookup, ChoiceFromTheListIsRememberedAfterTheStoreCloses) {
  give_patients(5);
  EXPECT_EQ(by_pid(nullptr, 0, {TS_KEY_DOWN, TS_KEY_ENTER}), 2u);
  EXPECT_EQ(settings().at("L_pat:2F"), "2");
  const auto writes = calls().calls_among({"WriteSetting", "CloseSampleStore"});
  EXPECT_EQ(writes, (std::vector<std::string>{"CloseSampleStore", "WriteSetting"}));
  EXPECT_EQ(settings().count("L_samall:2F"), 0u);
  by_pid(nullptr, 0, {TS_KEY_ESCAPE});
  EXPECT_EQ(settings().at("L_pat:2F"), "2") << "Escape writes nothing";
}

TEST_F(PatientLookup, ScrollingCostsOneStoreMovePerRow) {
  give_patients(60);
  EXPECT_EQ(by_pid("20", 0, {TS_KEY_PGDN, TS_KEY_PGUP, TS_KEY_ENTER}), 10u);
  const auto keys = lookup_test::calls_between(calls().log(), "ts_window_run", "ts_window_close");
  // The forward fill ends having delivered the top line, so PgDn finds the
  // bottom line again once, then moves on from the store's position; PgUp
  // likewise finds the top line once.
  EXPECT_EQ(lookup_test::count_of(keys, "NextPatient"), 20);
  EXPECT_EQ(lookup_test::count_of(keys, "PrevPatient"), 20);
  EXPECT_EQ(lookup_test::count_of(keys, "FindPatientByUnique"), 2);
}

// Every host call failing in turn, in both orders: nothing or a patient comes
// back, and nothing is remembered without one.
TEST_F(PatientLookup, EveryInjectedFaultEndsCleanly) {
  give_patients(30);
  patient(8).list_code = 0;
  int run_number = 0;
  sweep_faults([&](const std::string& run) {
    settings().clear();
    press({TS_KEY_PGDN, TS_KEY_UP, TS_KEY_END, TS_KEY_HOME, TS_KEY_DOWN, TS_KEY_ENTER});
    ++run_number;
    const uint32_t chosen = run_number % 3 == 0
                                ? lookup_patient_name(records_.get(), "Name0", 5)
                                : lookup_patient_PID(records_.get(), "12", 2, run_number % 2);
    EXPECT_LE(chosen, 30u) << run;
    if (chosen == 0) {
      EXPECT_TRUE(settings().empty()) << run;
    }
  });
}

// The exact match under each fault, by the host's answers: a store that
// cannot be opened, a patient not found or whose id cannot be read give
// nothing (a list opened without a key is left at once), and so does a
// format the settings store does not give: width 0 leaves "3" as typed, no
// PID; the context id is the host's whatever it answers; a patient the
// settings store does not take is returned all the same.
TEST_F(PatientLookup, AnExactMatchUnderEachFaultHasItsDocumentedOutcome) {
  give_patients(5);
  const lookup_test::Outcome clean = {3, {{"L_pat:2F", "3"}}};
  const lookup_test::Outcome nothing = {0, {}};
  const lookup_test::Outcome unremembered = {3, {}};
  const std::vector<lookup_test::FaultRow> rows = {
      {"OpenSampleStore", nothing, nothing},     {"GetIdFormats", nothing, nothing},
      {"FindPatientByPid", nothing, nothing},    {"GetPatientUnique", nothing, nothing},
      {"CurrentContextId", clean, unremembered}, {"WriteSetting", unremembered, unremembered},
      {"CloseSampleStore", clean, clean},
  };
  sweep_faults([&](const std::string& run) {
    settings().clear();
    const uint32_t result = lookup_patient_PID(records_.get(), "3", 1, 1);
    const lookup_test::Outcome want = lookup_test::expected_outcome(rows, clean, calls(), run);
    EXPECT_EQ(result, want.chosen) << run;
    EXPECT_EQ(settings(), want.remembered) << run;
  });
}

}  // namespace
