// The patient sample lookup over the in-memory host: modes, the sort, the
// line with its date and mnemonics, confidentiality per line, and its cost.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "common/host_record.h"
#include "fixture/host_records.h"
#include "fixture/host_test.h"
#include "fixture/memory_host.h"
#include "host/screen/screen_control.h"
#include "lablookup.h"
#include "lookup_screen.h"

namespace {

using fixture::MemoryHost;
constexpr uint32_t kPatient = 7;
constexpr uint32_t kNewSample = LABLOOKUP_NEW_SAMPLE_UNIQUE;

// The tests cut ids off the lines by this fixed width of 10, so "S" and nine digits must match the
// `sample_width` set in SetUp.
std::string sample_id(int n) {
  char id[16];
  std::snprintf(id, sizeof id, "S%09d", n);  // 10 characters: W = 10
  return id;
}
// Sample 1 is 5001, which is 1389 in hexadecimal, the form in which the settings remember it.
uint32_t unique_of(int n) {
  return 5000u + static_cast<uint32_t>(n);
}

// Gives each test an in-memory host with two patients, a small catalogue and two technicians, but
// no samples. A test adds samples with `give_samples`, calls `run` with the keys the operator will
// press, and then reads the lines, prompt, settings or call log that the run left behind.
class PatientSampleLookup : public fixture::HostTest {
 protected:
  void SetUp() override {
    fixture::HostTest::SetUp();
    auto& host = MemoryHost::instance();
    host.sample_width = 10;
    host.patients = {{.unique = kPatient, .pid = "00000007", .last_name = "Smith"},
                     {.unique = 8, .pid = "00000008", .last_name = "Jones"}};
    // HIV carries the flag that makes it confidential, and the panel LYTES has it among its
    // members, so both the direct and the indirect case can be tested.
    host.procs = {{.procno = 1, .mnemonic = "NA"},
                  {.procno = 2, .mnemonic = "K"},
                  {.procno = 3, .mnemonic = "CREA"},
                  {.procno = 4, .mnemonic = "HIV", .flags = 4},
                  {.procno = 5, .mnemonic = "GLUC"},
                  {.procno = 9, .mnemonic = "LYTES", .type = 6, .members = {1, 2, 4}}};
    // LAB1 has no rights to confidential procedures; the flag of ADMN lets it see them.
    host.technicians = {{.code = "LAB1", .flags = 0}, {.code = "ADMN", .flags = 0x20000000}};
    records_.set_message_window(host_window());
    // With alert 2 on, the lookup's messages sound a tone, so the tone count shows whether a
    // message was given.
    records_.set_alert(2, true, 440);
    // With this blank code lines are shown, whereas a code missing from the technician file
    // refuses them. Tests about confidentiality set their own code.
    records_.set_tech_code("    ");
  }
  void give_samples(std::initializer_list<uint32_t> dates, std::vector<uint32_t> procs = {1, 3}) {
    // Numbering goes on from the samples already there, so repeated calls add new ids instead of
    // reusing old ones.
    int n = static_cast<int>(MemoryHost::instance().samples.size());
    for (const uint32_t date : dates) {
      ++n;
      MemoryHost::instance().samples.push_back({.unique = unique_of(n),
                                                .id = sample_id(n),
                                                .patient = kPatient,
                                                .date = date,
                                                .procs = procs});
    }
  }
  fixture::SampleRow& sample(int n) { return *MemoryHost::instance().sample(unique_of(n)); }
  // Unread keys are dropped first, since a run that opens no list leaves its keys queued and the
  // next list would take them. The log is cleared last, so call counts belong to this run alone.
  uint32_t run(int32_t mode, std::initializer_list<TsKey> keys, uint32_t patient = kPatient) {
    while (screen().pending_input() > 0) screen().next_event();  // keys a list never read
    press(keys);
    calls().clear_log();
    return lookup_patient_sample(records_.get(), patient, 0, mode);
  }
  // The window at column 1, no margin: 74 data characters from column 2.
  std::vector<std::string> lines() const {
    return lookup_test::window_lines(rows_at_last_wait(), 1, 2, 74);
  }
  std::vector<std::string> ids_shown() const {
    std::vector<std::string> ids;
    for (const auto& line : lines()) ids.push_back(line.substr(0, 10));
    return ids;
  }
  std::string prompt() { return host::screen::window_info(host_window()).prompt; }
  std::map<std::string, std::string>& settings() { return MemoryHost::instance().settings; }

  fixture::HostRecords records_;
};

// Modes 0 and 1 both give the message and a tone, which is why the count goes from 1 to 2. Mode 2
// always has its new-sample line to offer and so opens a list.
TEST_F(PatientSampleLookup, ModesWithNoSamples) {
  EXPECT_EQ(run(0, {TS_KEY_ENTER}), 0u);
  EXPECT_EQ(prompt(), " No samples for patient ");
  EXPECT_EQ(screen().tone_count(), 1);
  EXPECT_EQ(run(1, {TS_KEY_ENTER}), 0u);
  EXPECT_EQ(screen().tone_count(), 2);
  // Removes the message of the earlier runs; otherwise the empty prompt expected after mode 2
  // would prove nothing.
  ts_window_set_prompt(host_window(), "");
  // Mode 2: the new-sample line alone, no message, nothing remembered.
  EXPECT_EQ(run(2, {TS_KEY_ENTER}), kNewSample);
  EXPECT_EQ(prompt(), "");
  EXPECT_EQ(lines(),
            (std::vector<std::string>{"          ** NEW SAMPLE **" + std::string(48, ' ')}));
  EXPECT_TRUE(settings().empty());
}

// One sample is returned at once only in mode 1. Mode 2 puts the new-sample line above it, so Down
// is needed to reach the sample, and mode 0 still asks with a list of one line.
TEST_F(PatientSampleLookup, ModesWithOneSample) {
  records_.set_tech_code("LAB1");  // its check would read the technician file
  give_samples({20240105});
  EXPECT_EQ(run(1, {TS_KEY_ESCAPE}), unique_of(1)) << "mode 1: at once";
  EXPECT_EQ(screen().pending_input(), 1u) << "no list read the Escape";
  EXPECT_EQ(calls().count("ts_window_new"), 0);
  EXPECT_EQ(calls().count("GetSampleDate"), 0) << "no date read";
  EXPECT_EQ(calls().count("RecordCall"), 0) << "no confidentiality check";
  EXPECT_EQ(settings().at("L_samall:2F"), "1389");
  EXPECT_EQ(run(2, {TS_KEY_DOWN, TS_KEY_ENTER}), unique_of(1));
  EXPECT_EQ(ids_shown(), (std::vector<std::string>{"          ", sample_id(1)}));
  EXPECT_EQ(run(0, {TS_KEY_ENTER}), unique_of(1));
  EXPECT_EQ(lines().size(), 1u) << "a list of one line";
}

// Date 0 means undated and sorts ahead of every date. Samples 1 and 4 are undated; the rest follow
// as 3 (date 9), 5 (date 7) and 2 (date 5).
TEST_F(PatientSampleLookup, UndatedFirstThenNewestFirst) {
  give_samples({0, 5, 9, 0, 7});
  sample(5).id = "S000000005";
  run(0, {TS_KEY_ESCAPE});
  const auto ids = ids_shown();
  ASSERT_EQ(ids.size(), 5u);
  // The two undated in either order, then 9, 7, 5.
  EXPECT_TRUE((ids[0] == sample_id(1) && ids[1] == sample_id(4)) ||
              (ids[0] == sample_id(4) && ids[1] == sample_id(1)));
  EXPECT_EQ(std::vector<std::string>(ids.begin() + 2, ids.end()),
            (std::vector<std::string>{sample_id(3), sample_id(5), sample_id(2)}));
}

// By date, sample 1 (9) would stand before sample 2 (7). The failed find leaves sample 2 undated,
// which moves it to the first line, where Enter takes it.
TEST_F(PatientSampleLookup, ASampleNotFoundWhileTheTableIsBuiltCountsAsUndated) {
  give_samples({9, 7});
  calls().fail_call("FindSampleByUnique", 2);  // the second sample's
  EXPECT_EQ(run(0, {TS_KEY_ENTER}), unique_of(2));
}

// The new-sample line takes one of 400 places, leaving 399 for samples. Sample 1 has the oldest
// date, 1001, and falls off, so the list runs from sample 400 down to sample 2.
TEST_F(PatientSampleLookup, FourHundredSamplesInModeTwoDropTheOldest) {
  for (uint32_t d = 1; d <= 400; ++d) give_samples({1000u + d}, {1});
  EXPECT_EQ(run(2, {TS_KEY_END, TS_KEY_ENTER}), unique_of(2))
      << "the last line is the second oldest";
  EXPECT_EQ(ids_shown().back(), sample_id(2));
  EXPECT_EQ(run(2, {TS_KEY_HOME, TS_KEY_DOWN, TS_KEY_ENTER}), unique_of(400)) << "newest after new";
}

// The id fills columns 0 to 9, the date field the next 12, and the mnemonics start at column 22.
// The parentheses take the place of blanks around the date, so the mnemonics stay aligned whether
// a sample is marked, unmarked or undated.
TEST_F(PatientSampleLookup, TheSampleLine) {
  give_samples({20240105, 0, 20240107});
  sample(1).state = 1;  // marked with a date: parentheses
  sample(2).state = 1;  // marked without a date: none
  run(0, {TS_KEY_ESCAPE});
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         sample_id(2) + std::string(12, ' ') + "NA, CREA" + std::string(44, ' '),
                         sample_id(3) + "  20240107  NA, CREA" + std::string(44, ' '),
                         sample_id(1) + " (20240105) NA, CREA" + std::string(44, ' ')}));
}

TEST_F(PatientSampleLookup, MnemonicsStopAtTheirLimitEvenWhenAShorterOneFollows) {
  auto& host = MemoryHost::instance();
  // Seven of 6 characters reach column 22 + 6*7 + 12 = 76 > 73 ...
  host.procs.clear();
  // Only procedure 8 is short. After the sixth mnemonic ends at column 67, ", I" would fit up to
  // column 70, so its absence shows that the line stops at the first mnemonic too long and does
  // not look for a smaller one.
  for (uint16_t p = 1; p <= 9; ++p) {
    host.procs.push_back(
        {.procno = p, .mnemonic = std::string(p == 8 ? 1 : 6, static_cast<char>('A' + p))});
  }
  host.procs.push_back({.procno = 10, .mnemonic = "LONG"});
  // From column 22: six mnemonics of 6 with separators end at column 22+6*6+5*2-1 = 67;
  // a seventh would end at 75 > 73 and ends the line, though "I" (1 character) follows.
  give_samples({0}, {1, 2, 3, 4, 5, 6, 7, 8});
  run(0, {TS_KEY_ESCAPE});
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_EQ(lines()[0].substr(22),
            "BBBBBB, CCCCCC, DDDDDD, EEEEEE, FFFFFF, GGGGGG" + std::string(6, ' '));
}

TEST_F(PatientSampleLookup, ALaterMnemonicMayEndAtColumnSeventyThree) {
  auto& host = MemoryHost::instance();
  host.procs.clear();
  for (uint16_t p = 1; p <= 5; ++p) {
    host.procs.push_back({.procno = p, .mnemonic = std::string(8, static_cast<char>('A' + p - 1))});
  }
  host.procs.push_back({.procno = 6, .mnemonic = "FF"});
  host.procs.push_back({.procno = 7, .mnemonic = "G"});
  // Five of 8 end at column 69; ", FF" ends exactly at 73; ", G" would end at 75.
  give_samples({0}, {1, 2, 3, 4, 5, 6, 7});
  run(0, {TS_KEY_ESCAPE});
  ASSERT_EQ(lines().size(), 1u);
  // The text is 52 characters, exactly what is left of the 74 after column 22, so no padding
  // follows.
  EXPECT_EQ(lines()[0].substr(22), "AAAAAAAA, BBBBBBBB, CCCCCCCC, DDDDDDDD, EEEEEEEE, FF");
}

// An unknown procedure leaves neither a gap nor a second separator, and no message is given.
TEST_F(PatientSampleLookup, ProcedureNotInTheCatalogueIsLeftOffSilently) {
  give_samples({0}, {1, 77, 3});
  run(0, {TS_KEY_ESCAPE});
  EXPECT_EQ(lines()[0].substr(22, 10), "NA, CREA  ");
  EXPECT_EQ(screen().tone_count(), 0);
}

// LAB1 loses HIV itself and also LYTES, because of its member HIV. The member K does not appear in
// its place, since the sample's own list does not name it.
TEST_F(PatientSampleLookup, RestrictedTechnicianDoesNotSeeConfidentialProcedures) {
  records_.set_tech_code("LAB1");
  give_samples({0}, {1, 4, 9, 3});  // HIV confidential; panel LYTES has HIV as a member
  run(0, {TS_KEY_ESCAPE});
  // Panel mode 1: the panel's own entry goes, its members stay unless confidential.
  EXPECT_EQ(lines()[0].substr(22, 12), "NA, CREA    ");
  records_.set_tech_code("ADMN");
  run(0, {TS_KEY_ESCAPE});
  EXPECT_EQ(lines()[0].substr(22, 22), "NA, HIV, LYTES, CREA  ");
}

// Mode 0 is left without lines and returns 0. The host message is fetched once although there are
// two samples, because the list is given up at the first refusal. In mode 2 the new-sample line
// needs no check and survives, so Down has nowhere to go and Enter takes it.
TEST_F(PatientSampleLookup, UnknownTechnicianRefusesEveryLine) {
  records_.set_tech_code("XXXX");
  give_samples({0, 5});
  EXPECT_EQ(run(0, {TS_KEY_ENTER}), 0u) << "nothing to show";
  EXPECT_EQ(prompt(), "Host message 8");
  EXPECT_EQ(calls().count("message_text(7,41)"), 1) << "the first refusal empties the list";
  EXPECT_EQ(run(2, {TS_KEY_DOWN, TS_KEY_ENTER}), kNewSample) << "the new-sample line alone";
  EXPECT_EQ(lines().size(), 1u);
}

TEST_F(PatientSampleLookup, EveryLineBuiltSetsTheContextUpAfresh) {
  records_.set_tech_code("LAB1");
  give_samples({1, 2, 3, 4, 5});
  // Newest first, sample 5 is on the top line, so Down leads to sample 4.
  EXPECT_EQ(run(0, {TS_KEY_DOWN, TS_KEY_ENTER}), unique_of(4));
  // The dates are read once per call: one find and one date per sample.
  const auto building =
      lookup_test::calls_between(calls().log(), "GetPatientSamples", "GetIdFormats");
  EXPECT_EQ(lookup_test::count_of(building, "FindSampleByUnique"), 5);
  EXPECT_EQ(lookup_test::count_of(building, "GetSampleDate"), 5);
  // This stretch includes the Down key as well as the first fill. Five reads for five lines
  // therefore also show that moving within the window builds no line again.
  const auto lines_built =
      lookup_test::calls_between(calls().log(), "ts_menu_finish", "ts_window_close");
  EXPECT_EQ(lookup_test::count_of(lines_built, "GetSampleProcs"), 5) << "one per line";
  EXPECT_EQ(fixture::MemoryHost::instance().sample_procs_selectors,
            (std::array<int32_t, 6>{0, 0, -33, 0, 0, 1}))
      << "the store's selection of a sample line's procedures";
  // Each line's check reads the technician file again (a get-equal each).
  EXPECT_EQ(lookup_test::count_of(lines_built, "RecordCall"), 5);
  EXPECT_EQ(lookup_test::count_of(lines_built, "GetSampleDate"), 0) << "dates come from the table";
}

TEST_F(PatientSampleLookup, AChoiceIsRememberedOnlyForARealSample) {
  give_samples({5});
  EXPECT_EQ(run(2, {TS_KEY_DOWN, TS_KEY_ENTER}), unique_of(1));
  EXPECT_EQ(settings().at("L_samall:2F"), "1389");
  EXPECT_EQ(settings().count("L_pat:2F"), 0u) << "the patient is not written";
  // Forgets the sample remembered above, so that the empty settings below show that neither the
  // new-sample line nor Escape writes anything.
  settings().clear();
  EXPECT_EQ(run(2, {TS_KEY_ENTER}), kNewSample);
  EXPECT_TRUE(settings().empty());
  EXPECT_EQ(run(0, {TS_KEY_ESCAPE}), 0u);
  EXPECT_TRUE(settings().empty());
}

// Building the table takes one find for each of the three samples, so the fourth find is the first
// made for a line. The line stays in the list with a blank id and "(not found)" where the
// mnemonics would start.
TEST_F(PatientSampleLookup, ASampleDeletedMeanwhileShowsAsNotFound) {
  give_samples({9, 8, 7});
  // Deleted after the table was built: its find fails when its line is built.
  calls().fail_from("FindSampleByUnique", 4);
  EXPECT_EQ(run(0, {TS_KEY_ESCAPE}), 0u);
  for (const auto& line : lines()) {
    EXPECT_EQ(line.substr(0, 10), std::string(10, ' '));
    EXPECT_EQ(line.substr(22, 11), "(not found)");
  }
}

// An unknown patient, a catalogue that does not open and a store that does not open all return 0
// in silence, unlike a known patient without samples, who gets a message and a tone.
TEST_F(PatientSampleLookup, NothingFoundReturnsNothingAndShowsNothing) {
  give_samples({5});
  EXPECT_EQ(run(0, {TS_KEY_ENTER}, 99), 0u) << "unknown patient";
  calls().fail_call("OpenProcCatalog", 1);
  EXPECT_EQ(run(0, {TS_KEY_ENTER}), 0u);
  calls().fail_call("OpenSampleStore", 1);
  EXPECT_EQ(run(0, {TS_KEY_ENTER}), 0u);
  EXPECT_EQ(screen().tone_count(), 0);
  EXPECT_EQ(prompt(), "");
}

// The LAB1 code with confidential procedures brings the technician check into the sweep. Whatever
// fails, the result must be 0, the new-sample value or one of 5001 to 5005, and only a real sample
// may be remembered.
TEST_F(PatientSampleLookup, EveryInjectedFaultEndsCleanly) {
  give_samples({0, 5, 9, 0, 7}, {1, 4, 9, 3});
  records_.set_tech_code("LAB1");
  int run_number = 0;
  sweep_faults([&](const std::string& run) {
    // A choice remembered by an earlier run would otherwise fail the check for empty settings.
    settings().clear();
    press(
        {TS_KEY_DOWN, TS_KEY_PGDN, TS_KEY_END, TS_KEY_UP, TS_KEY_HOME, TS_KEY_DOWN, TS_KEY_ENTER});
    // Goes through the modes in the order 1, 2, 0 from run to run, so the sweep is spread over all
    // three.
    const int32_t mode = ++run_number % 3;
    const uint32_t chosen = lookup_patient_sample(records_.get(), kPatient, 0, mode);
    EXPECT_TRUE(chosen == 0 || chosen == kNewSample ||
                (chosen >= unique_of(1) && chosen <= unique_of(5)))
        << run << ": " << chosen;
    if (chosen == 0 || chosen == kNewSample) {
      EXPECT_TRUE(settings().empty()) << run;
    }
  });
}

// Overwrites the operator record's pointer in the caller's context with null. The outcome is the
// refusal an unknown technician gets, with the same host message, but it is reached without
// reading the technician file.
TEST_F(PatientSampleLookup, ACallerWithoutAnOperatorRecordSeesNoLine) {
  common::write_pointer(records_.context.data(), fixture::documented::kContextOperatorRecord,
                        static_cast<const unsigned char*>(nullptr));
  give_samples({0, 5});
  EXPECT_EQ(run(0, {TS_KEY_ENTER}), 0u) << "nothing to show";
  EXPECT_EQ(prompt(), "Host message 8");
  EXPECT_EQ(calls().count("RecordCall"), 0) << "no technician is looked up";
}

// Of 400 entries, the first 399 are unknown and vanish from the line; only the last names CREA. A
// read that ended even one slot early would leave the line without mnemonics.
TEST_F(PatientSampleLookup, AFullProcedureListIsReadToItsLastSlot) {
  records_.set_tech_code("ADMN");        // sees everything: the list is not screened
  std::vector<uint32_t> procs(400, 77);  // not in the catalogue: left off
  procs.back() = 3;
  give_samples({0}, procs);
  run(0, {TS_KEY_ESCAPE});
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_EQ(lines()[0].substr(22), "CREA" + std::string(48, ' '));
}

}  // namespace
