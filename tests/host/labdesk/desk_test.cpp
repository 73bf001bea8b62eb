// The desk driven by keys over a small store, with the built lookup library
// loaded as labdesk loads it: what the message line says after each lookup,
// the help line while a pick list is open, and the ID fields' typing rules.
#include "host/labdesk/desk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/labdesk/host_records.h"
#include "host/labdesk/library_loader.h"
#include "host/labdesk/session.h"
#include "host/screen/function_keys.h"
#include "host/screen/screen_control.h"
#include "host/store/open_connection.h"
#include "host/store/shared_connection.h"
#include "screen_testing/screen_hooks.h"
#include "temp_database.h"

namespace labdesk {
namespace {

using host::screen::kKeyF2;
using host::screen::kKeyF7;

// Patient 1 has three samples (the middle one marked) and two visits;
// patient 2 has nothing; patient 3 was merged into patient 1, and a list
// from its PID starts on patient 4.
constexpr const char* kData = R"sql(
INSERT INTO id_format (kind, width, justification) VALUES ('patient', 8, 0), ('sample', 10, 3);
INSERT INTO patient (unique_id, pid, last_name, first_name, middle_initial, birth_date,
                     birth_date_kind, list_code, list_text) VALUES
  (1, '00004711', 'Example', 'Erika', 'M', 19640812, 1, 7, ''),
  (2, '00004712', 'Quiet', 'Quentin', '', NULL, 1, 7, ''),
  (3, '00004713', 'Example', 'Erika', '', 19640812, 1, 0, 'merged into 00004711'),
  (4, '00004714', 'Zeta', 'Zoe', '', NULL, 1, 7, '');
INSERT INTO sample (unique_id, sample_id, patient_unique, sample_date, state) VALUES
  (1, 'S260000001', 1, 20261201, 0),
  (2, 'S260000002', 1, 20261215, 1),
  (3, 'S260000003', 1, 20261110, 0);
INSERT INTO visit (unique_id, patient_unique, visit_id, visit_date) VALUES
  (1, 1, 'V00000001', 20261201), (2, 1, 'V00000002', 20261215);
INSERT INTO passwds (tech_code, name, flags) VALUES ('ANNA', 'Anna Schulz', 536870912);
)sql";

// One key or a typed text, for the tables.
struct Press {
  Press(TsKey pressed) : key(pressed) {}     // NOLINT: a table reads better without the type
  Press(const char* typed) : text(typed) {}  // NOLINT
  TsKey key = 0;
  std::string text;
};

// What the help line held each time a window began to wait for keys: the
// desk's form first, then each pick list.
struct HelpWatch {
  const DeskScreen* screen = nullptr;
  std::vector<std::string> seen;
};
HelpWatch help_watch;

bool watch_help(const char* operation) {
  if (help_watch.screen != nullptr && std::string(operation) == "ts_window_run") {
    help_watch.seen.push_back(help_watch.screen->help());
  }
  return false;
}

class DeskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    database_.exec(kData);
    std::string error;
    library_ = LookupLibrary::load(LABLOOKUP_LIBRARY, error);
    ASSERT_NE(library_, nullptr) << error;
    session_ = Session::open(database_.path(), 0x2F, error);
    ASSERT_NE(session_, nullptr) << error;
    driver_ = &host::screen::use_headless();
  }
  void TearDown() override {
    help_watch = {};
    host::screen::reset();
  }

  // The desk, run with the keys, then F10.
  void run_desk(std::vector<Press> presses) {
    presses.emplace_back(host::screen::kKeyF10);
    for (const Press& press : presses) {
      if (press.text.empty()) {
        driver_->push_key(press.key);
      } else {
        driver_->push_text(press.text);
      }
    }
    screen_ = std::make_unique<DeskScreen>();
    ASSERT_TRUE(screen_->ok());
    records_.set_message_window(screen_->message_window());
    records_.set_tech_code("ANNA");
    screen_->draw();
    help_watch.screen = screen_.get();
    host::screen::set_call_observer(watch_help);
    Desk desk(*screen_, library_->functions(), records_);
    desk.run();
    host::screen::set_call_observer(nullptr);
    records_.set_message_window(nullptr);
  }

  store_test::TempDatabase database_;
  std::unique_ptr<LookupLibrary> library_;
  std::unique_ptr<Session> session_;
  host::screen::HeadlessDriver* driver_ = nullptr;
  HostRecords records_;
  std::unique_ptr<DeskScreen> screen_;
};

// Each further connection would read and parse the schema again at start:
// the session's checked one serves the technician file, the lookups and the
// settings alike, and no other is opened after it.
TEST_F(DeskTest, TheSessionsConnectionServesTheWholeProcess) {
  const std::uint64_t session_connection = host::store::shared_connection().serial();
  session_->find_technician("ANNA");
  run_desk({"s260000001", TS_KEY_ENTER});
  EXPECT_EQ(&host::store::settings_connection(), &host::store::shared_connection());
  const auto next = host::store::open_connection(database_.path());
  EXPECT_EQ(next->serial(), session_connection + 1)
      << "connections were opened after the session's";
}

TEST_F(DeskTest, TheMessageLineNamesTheChoiceOrSaysWhyThereWasNone) {
  struct Case {
    const char* what;
    std::vector<Press> presses;  // from the Sample ID field
    std::string message;
  };
  const Case cases[] = {
      {"a sample found as typed, in lower case",
       {"s260000001", TS_KEY_ENTER},
       " Sample S260000001 chosen: patient 00004711 Example, Erika M. "},
      {"a patient found by PID, zero-filled",
       {TS_KEY_DOWN, "4711", TS_KEY_ENTER},
       " Patient 00004711 chosen: Example, Erika M. "},
      {"a merged patient found by PID",
       {TS_KEY_DOWN, "4713", TS_KEY_ENTER},
       " Patient 00004713 chosen: Example, Erika (merged into 00004711) "},
      {"a visit from the list, the newest first",
       {TS_KEY_DOWN, "4711", TS_KEY_ENTER, TS_KEY_DOWN, TS_KEY_DOWN, TS_KEY_DOWN, kKeyF2,
        TS_KEY_ENTER},
       " Visit V00000002 chosen: 15.12.26 "},
      {"a patient's sample from the list",
       {TS_KEY_DOWN, "4711", TS_KEY_ENTER, TS_KEY_DOWN, TS_KEY_DOWN, kKeyF2, TS_KEY_ENTER},
       " Sample S260000002 chosen: patient 00004711 Example, Erika M. "},
      {"a marked sample typed while marked samples are left out",
       {kKeyF7, "s260000002", TS_KEY_ENTER},
       " S260000002 is marked: F7 shows marked samples "},
      {"the list from a merged patient's PID, left",
       {TS_KEY_DOWN, "4713", kKeyF2, TS_KEY_ESCAPE},
       " 00004713 is not listed: merged into 00004711 "},
      {"an unknown sample ID, the list left",
       {"s269999999", TS_KEY_ENTER, TS_KEY_ESCAPE},
       " No sample S269999999 "},
      {"an unknown PID, the list left",
       {TS_KEY_DOWN, "99", TS_KEY_ENTER, TS_KEY_ESCAPE},
       " No patient 00000099 "},
      {"a list left with nothing typed", {kKeyF2, TS_KEY_ESCAPE}, " Nothing chosen "},
      {"a listed sample typed, the list left",
       {"S260000003", kKeyF2, TS_KEY_ESCAPE},
       " Nothing chosen "},
      {"the lookup's own message stands",
       {TS_KEY_DOWN, "4712", TS_KEY_ENTER, TS_KEY_DOWN, TS_KEY_DOWN, kKeyF2},
       " No samples for patient "},
  };
  for (const Case& c : cases) {
    run_desk(c.presses);
    EXPECT_EQ(screen_->message(), c.message) << c.what;
    screen_.reset();
    host::screen::reset();
    driver_ = &host::screen::use_headless();
  }
}

TEST_F(DeskTest, AChosenPatientsListTextStandsOnThePatientLine) {
  run_desk({TS_KEY_DOWN, "4713", TS_KEY_ENTER});
  EXPECT_EQ(screen_->form().display_text(kPatientLine),
            "Patient   00004713  Example, Erika  born 12.08.1964 (merged into 00004711)");
}

TEST_F(DeskTest, TheIdFieldsTakeWhatTheirFormatsAsk) {
  // The PID is zero-filled: a letter is refused with the tone, the digits go in.
  run_desk({"s260000001", TS_KEY_DOWN, "47x11"});
  EXPECT_EQ(screen_->form().field_text(kSampleField), "S260000001");
  EXPECT_EQ(screen_->form().field_text(kPidField), "4711");
  EXPECT_EQ(driver_->tone_count(), 1);
}

TEST_F(DeskTest, TheHelpLineShowsTheOpenListsKeysAndComesBack) {
  struct Case {
    const char* what;
    std::vector<Press> presses;
    std::string_view list_help;
  };
  const Case cases[] = {
      {"the sample list offering marked samples", {kKeyF2, TS_KEY_ESCAPE}, kMarkedListHelpLine},
      {"the sample list without them", {kKeyF7, kKeyF2, TS_KEY_ESCAPE}, kListHelpLine},
      {"the patient list", {TS_KEY_DOWN, kKeyF2, TS_KEY_ENTER}, kListHelpLine},
      {"a patient's samples, marked ones offered",
       {TS_KEY_DOWN, "4711", TS_KEY_ENTER, TS_KEY_DOWN, TS_KEY_DOWN, kKeyF2, TS_KEY_ESCAPE},
       kMarkedListHelpLine},
      {"a patient's visits",
       {TS_KEY_DOWN, "4711", TS_KEY_ENTER, TS_KEY_DOWN, TS_KEY_DOWN, TS_KEY_DOWN, kKeyF2,
        TS_KEY_ENTER},
       kListHelpLine},
  };
  for (const Case& c : cases) {
    run_desk(c.presses);
    EXPECT_EQ(help_watch.seen,
              (std::vector<std::string>{std::string(kHelpLine), std::string(c.list_help)}))
        << c.what;
    EXPECT_EQ(screen_->help(), kHelpLine) << c.what << ": the form's help after the list";
    help_watch = {};
    screen_.reset();
    host::screen::reset();
    driver_ = &host::screen::use_headless();
  }
}

}  // namespace
}  // namespace labdesk
