// The visit lookup over the in-memory store: the list, its lines, and every
// way out.
#include <gtest/gtest.h>

#include <string>

#include "fixture/host_records.h"
#include "fixture/host_test.h"
#include "fixture/memory_host.h"
#include "host/screen/screen_control.h"
#include "lablookup.h"

namespace {

using fixture::MemoryHost;

// Runs the visit lookup against patients 7 and 8 of the in-memory host, where only patient 7 is
// ever given visits. A test fills the visits, queues keys and runs the lookup, then checks the
// returned unique, the lines last drawn, the logged host calls and the message window. The keys
// must be queued before the lookup starts, since it reads them while it runs.
class VisitLookup : public fixture::HostTest {
 protected:
  void SetUp() override {
    // This override replaces the base version, so the base set-up has to be called by hand.
    fixture::HostTest::SetUp();
    records_.set_message_window(host_window());
    // With alert 2 on, tests can count tones: one for a patient without visits, none for an
    // unknown patient.
    records_.set_alert(2, true, 440);
    auto& host = MemoryHost::instance();
    host.patients = {{.unique = 7, .pid = "00000007", .last_name = "Smith"},
                     {.unique = 8, .pid = "00000008", .last_name = "Jones"}};
  }
  // Appends visits to patient 7, who must already be in the store. For i = 0 the visit is unique
  // 900, ID "V100 twenty long id!" (exactly 20 characters) and date 20240100.
  void give_visits(int count) {
    auto& visits = MemoryHost::instance().patient(7)->visits;
    for (int i = 0; i < count; ++i) {
      visits.push_back({.unique = 900u + static_cast<uint32_t>(i),
                        .id = "V" + std::to_string(100 + i) + " twenty long id!",
                        .date = 20240100u + static_cast<uint32_t>(i)});
    }
  }
  uint32_t run(uint32_t patient, std::initializer_list<TsKey> keys) {
    press(keys);
    // Cleared just before the lookup, so call counts and call order cover this run alone, even
    // when a test runs several.
    calls().clear_log();
    return lookup_patient_visit(records_.get(), patient);
  }
  // The window's lines as shown: 29 characters from column 25 (frame at 23, margin).
  std::vector<std::string> lines() const {
    std::vector<std::string> shown;
    const auto rows = rows_at_last_wait();
    // Rows 4 to 23 give at most 20 lines.
    for (std::size_t r = 4; r < rows.size() && r < 24; ++r) {
      // The length is tested first, so column 23 is read only in a row that reaches column 54; the
      // first row without the frame there ends the list.
      if (rows[r].size() < 25 + 29 || rows[r][23] != '|') break;
      shown.push_back(rows[r].substr(25, 29));
    }
    return shown;
  }
  fixture::HostRecords records_;
};

TEST_F(VisitLookup, ListsTheVisitsInStoreOrderAndReturnsTheChosenOne) {
  give_visits(3);
  auto& visits = MemoryHost::instance().patient(7)->visits;
  visits[1].date = 0;
  // The order is now 902, 901, 900, so one Down from the first line reaches 901, the visit whose
  // date was set to 0 and whose date column stays blank.
  std::swap(visits[0], visits[2]);  // the store's order, not the ids' or dates'
  EXPECT_EQ(run(7, {TS_KEY_DOWN, TS_KEY_ENTER}), 901u);
  EXPECT_EQ(lines(), (std::vector<std::string>{"V102 twenty long id! 20240102",
                                               "V101 twenty long id!         ",
                                               "V100 twenty long id! 20240100"}));
  // Dates in style 1, 0, 0, width 8; a date of 0 is never formatted.
  for (const auto& call : MemoryHost::instance().format_date_calls) {
    EXPECT_NE(call.date, 0u);
    EXPECT_EQ(call.style, 1);
    EXPECT_EQ(call.third, 0);
    EXPECT_EQ(call.fourth, 0);
    EXPECT_EQ(call.width, 8);
  }
  EXPECT_EQ(MemoryHost::instance().open_stores, 0);
}

TEST_F(VisitLookup, TwentyVisitsAllShownAndNoStepPastTheLast) {
  give_visits(25);  // the store delivers 20 of them
  // The 20 delivered visits are 900 to 919. End reaches 919 and Down must stay there, although the
  // patient has five more.
  EXPECT_EQ(run(7, {TS_KEY_END, TS_KEY_DOWN, TS_KEY_ENTER}), 919u);
  EXPECT_EQ(lines().size(), 20u);
  EXPECT_EQ(lines().back().substr(0, 4), "V119");
}

TEST_F(VisitLookup, VisitIdShownExactlyAsStored) {
  MemoryHost::instance().patient(7)->visits = {{.unique = 1, .id = "  a b  c", .date = 5}};
  EXPECT_EQ(run(7, {TS_KEY_ENTER}), 1u);
  // The 8-character ID keeps its leading and inner blanks and is padded to 20; a blank and the
  // 8-character date complete the 29.
  EXPECT_EQ(lines(), (std::vector<std::string>{"  a b  c             00000005"}));
}

TEST_F(VisitLookup, EndOnOneVisitAndUpOnTheFirstStayPut) {
  give_visits(1);
  EXPECT_EQ(run(7, {TS_KEY_END, TS_KEY_UP, TS_KEY_HOME, TS_KEY_ENTER}), 900u);
  EXPECT_EQ(lines().size(), 1u);
}

TEST_F(VisitLookup, NothingChosenWaysOut) {
  give_visits(2);
  EXPECT_EQ(run(7, {TS_KEY_ESCAPE}), 0u);
  // Patient 99 is not in the store. Unlike a patient without visits, this ends with no message.
  EXPECT_EQ(run(99, {TS_KEY_ENTER}), 0u) << "unknown patient";
  EXPECT_EQ(screen().tone_count(), 0) << "an unknown patient shows nothing";
  EXPECT_EQ(host::screen::window_info(host_window()).prompt, "");
  calls().fail_call("OpenSampleStore", 1);
  EXPECT_EQ(run(7, {TS_KEY_ENTER}), 0u);
  // Counts only the run whose store failed to open, because run() clears the log each time.
  EXPECT_EQ(calls().count("ts_window_new"), 0);
  EXPECT_EQ(MemoryHost::instance().open_stores, 0);
}

TEST_F(VisitLookup, PatientWithoutVisitsGetsTheMessage) {
  EXPECT_EQ(run(8, {TS_KEY_ENTER}), 0u);
  EXPECT_EQ(host::screen::window_info(host_window()).prompt, " No visit IDees for patient ");
  EXPECT_EQ(screen().tone_count(), 1);
  // Only these two calls are picked from the log, so the check is on their order, whatever else
  // was called around them.
  EXPECT_EQ(calls().calls_among({"CloseSampleStore", "ts_window_set_prompt"}),
            (std::vector<std::string>{"CloseSampleStore", "ts_window_set_prompt"}))
      << "the store is closed before the message";
  EXPECT_EQ(calls().count("ts_window_new"), 0);
}

TEST_F(VisitLookup, ResultIsReadAfterTheStoreIsClosed) {
  give_visits(2);
  EXPECT_EQ(run(7, {TS_KEY_ENTER}), 900u);
  const auto& log = calls().log();
  // The chosen unique must therefore come from what was read while the store was open.
  EXPECT_EQ(log.back(), "CloseSampleStore") << "nothing is asked of the host after the close";
}

TEST_F(VisitLookup, AStoreThatWritesNoVisitsShowsNoneOfAnotherPatient) {
  give_visits(2);
  // This first run reads real visits, so an answer of 900 or 901 from the second would show
  // entries left over from it.
  EXPECT_EQ(run(7, {TS_KEY_ENTER}), 900u);
  calls().fail_call("GetPatientVisits", 1);
  EXPECT_EQ(run(7, {TS_KEY_ENTER}), 0u);
}

// Every host call failing in turn: every run ends with nothing or a visit of
// the patient.
TEST_F(VisitLookup, EveryInjectedFaultEndsCleanly) {
  give_visits(5);
  sweep_faults([&](const std::string& run) {
    // Queued anew for each fault, because each lookup takes keys from the queue.
    press(
        {TS_KEY_DOWN, TS_KEY_PGDN, TS_KEY_END, TS_KEY_UP, TS_KEY_HOME, TS_KEY_DOWN, TS_KEY_ENTER});
    // Called directly because the lambda's parameter hides the fixture's run().
    const uint32_t chosen = lookup_patient_visit(records_.get(), 7);
    // 900 to 904 are the five visits given above.
    EXPECT_TRUE(chosen == 0 || (chosen >= 900 && chosen <= 904)) << run << ": " << chosen;
  });
}

}  // namespace
