// What RunPickList returns, and what it leaves in the caller's areas, on
// every way out.
#include <gtest/gtest.h>

#include <cstring>

#include "fixture/host_test.h"
#include "fixture/scripted_source.h"
#include "host/screen/screen_control.h"
#include "pick_list_support.h"

namespace {

using fixture::ScriptedList;
using PickListResults = fixture::HostTest;

TEST_F(PickListResults, EnterAndSecondSelectionKeyChooseTheCurrentLine) {
  for (const TsKey select : {TsKey{TS_KEY_ENTER}, TsKey{TS_KEY_SELECT2}}) {
    ScriptedList list(30, 0);
    press({TS_KEY_DOWN, TS_KEY_DOWN, select});
    const auto outcome = picklist_test::run(list, picklist_test::plain_layout(), false);
    EXPECT_EQ(outcome.result, picklist::kChosen) << "key " << std::hex << select;
    EXPECT_EQ(outcome.id, ScriptedList::id_of(2));
    EXPECT_EQ(outcome.line, "Record 003");
  }
}

TEST_F(PickListResults, ChosenLineIsTheOneShownNotTheLastDelivered) {
  // The fill leaves the source's areas on the last record it delivered; the
  // choice must come from the row-id array and the window's line.
  ScriptedList list(40, 20);
  press({TS_KEY_UP, TS_KEY_ENTER});
  const auto outcome = picklist_test::run(list, picklist_test::plain_layout(), true);
  EXPECT_EQ(outcome.result, picklist::kChosen);
  EXPECT_EQ(outcome.id, ScriptedList::id_of(19));
  EXPECT_EQ(outcome.line, "Record 020");
}

TEST_F(PickListResults, EscapeLeavesWithoutChoice) {
  ScriptedList list(5, 0);
  press({TS_KEY_DOWN, TS_KEY_ESCAPE, TS_KEY_ENTER});
  EXPECT_EQ(picklist_test::run(list, picklist_test::plain_layout(), false).result,
            picklist::kLeftWithoutChoice);
  EXPECT_EQ(screen().pending_input(), 1u) << "the run ended at Escape";
}

TEST_F(PickListResults, AnswerBeyondTheLoadedLinesIsNoChoice) {
  // A screen library that could not limit the window lets the cursor onto an
  // empty line; choosing it chooses nothing.
  ScriptedList list(3, 0);
  calls().fail_call("ts_window_limit_lines", 1);
  press({TS_KEY_TAB, TS_KEY_TAB, TS_KEY_TAB, TS_KEY_ENTER});
  EXPECT_EQ(picklist_test::run(list, picklist_test::plain_layout(), false).result,
            picklist::kLeftWithoutChoice);
  EXPECT_EQ(calls().injected(), 1);
}

TEST_F(PickListResults, EmptyListReturnsFourWithoutDrawing) {
  for (const bool backward : {false, true}) {
    ScriptedList list(0, 0);
    calls().clear_log();
    EXPECT_EQ(picklist_test::run(list, picklist_test::plain_layout(), backward).result,
              picklist::kEmptyList);
    EXPECT_EQ(calls().count(backward ? "NAV_LAST" : "NAV_FIRST"), 1);
    EXPECT_EQ(calls().count("ts_window_draw"), 0);
    EXPECT_EQ(calls().count("ts_window_run"), 0);
    EXPECT_EQ(calls().count("ts_window_close"), 1);
    EXPECT_EQ(screen().text(), std::string(24, '\n')) << "nothing reached the screen";
  }
}

struct SetUpFailure {
  const char* operation;
  int32_t result;
};
// By operation: gtest would otherwise print the bytes, padding and all.
void PrintTo(const SetUpFailure& failure, std::ostream* out) {
  *out << failure.operation;
}

class PickListSetUpFailure : public fixture::HostTest,
                             public ::testing::WithParamInterface<SetUpFailure> {};

TEST_P(PickListSetUpFailure, ReturnsItsCodeWithoutAskingTheSource) {
  ScriptedList list(5, 0);
  calls().fail_call(GetParam().operation, 1);
  EXPECT_EQ(picklist_test::run(list, picklist_test::plain_layout(), false).result,
            GetParam().result);
  EXPECT_EQ(calls().injected(), 1);
  EXPECT_EQ(list.requests(), 0);
  EXPECT_EQ(calls().count("ts_window_draw"), 0);
  EXPECT_EQ(screen().text(), std::string(24, '\n'));
}

INSTANTIATE_TEST_SUITE_P(EachStep, PickListSetUpFailure,
                         ::testing::Values(SetUpFailure{"allocate row ids", picklist::kNoIdArray},
                                           SetUpFailure{"ts_menu_new", picklist::kNoMenu},
                                           SetUpFailure{"ts_window_new", picklist::kNoWindow},
                                           // A menu that could not be defined gets no window.
                                           SetUpFailure{"ts_menu_append", picklist::kNoWindow}),
                         [](const auto& case_info) {
                           std::string name = case_info.param.operation;
                           for (char& c : name) {
                             if (c == ' ') c = '_';
                           }
                           return name;
                         });

// Every call of the run failing in turn: every run ends with a documented
// result and a chosen id that is a listed record's.
TEST_F(PickListResults, EveryInjectedFaultEndsCleanly) {
  int run_number = 0;
  sweep_faults([&](const std::string& run) {
    ScriptedList list(30, 12);
    screen().push_keys(
        {TS_KEY_PGDN, TS_KEY_UP, TS_KEY_END, TS_KEY_HOME, TS_KEY_DOWN, TS_KEY_ENTER});
    const auto outcome =
        picklist_test::run(list, picklist_test::plain_layout(), ++run_number % 2 == 0);
    if (outcome.result == picklist::kChosen) {
      EXPECT_GE(outcome.id, ScriptedList::id_of(0)) << run;
      EXPECT_LE(outcome.id, ScriptedList::id_of(29)) << run;
    } else {
      EXPECT_TRUE(outcome.result >= picklist::kLeftWithoutChoice &&
                  outcome.result <= picklist::kEmptyList)
          << run << " gave " << outcome.result;
    }
  });
}

}  // namespace
