// Where the two fills put the start record, and what else the window shows.
#include <gtest/gtest.h>

#include "fixture/host_test.h"
#include "fixture/scripted_source.h"
#include "pick_list_support.h"

namespace {

using fixture::ScriptedList;
using picklist_test::numbers;

struct FillCase {
  const char* name;
  int records;
  int start;  // index of the start record
  bool backward_first;
  int first_shown;  // record number (from 1) on line 0
  int last_shown;
};
// By name: gtest would otherwise print the bytes, padding and all.
void PrintTo(const FillCase& c, std::ostream* out) {
  *out << c.name;
}

class FillTest : public fixture::HostTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, PlacesStartRecordAndFillsAroundIt) {
  const FillCase& c = GetParam();
  ScriptedList list(c.records, c.start);
  press({TS_KEY_ENTER});  // chooses the line the cursor starts on
  const auto layout = picklist_test::plain_layout();
  const auto outcome = picklist_test::run(list, layout, c.backward_first);

  EXPECT_EQ(outcome.result, picklist::kChosen);
  EXPECT_EQ(outcome.id, ScriptedList::id_of(c.start)) << "the cursor starts on the start record";
  EXPECT_EQ(outcome.line, ScriptedList::line_of(c.start));
  EXPECT_EQ(picklist_test::shown_records(rows_at_last_wait(), layout),
            numbers(c.first_shown, c.last_shown));
}

INSTANTIATE_TEST_SUITE_P(BothDirections, FillTest,
                         ::testing::Values(
                             // Enough records on both sides: the start record on line 10.
                             FillCase{"ForwardMiddle", 40, 20, false, 11, 30},
                             FillCase{"BackwardMiddle", 40, 20, true, 11, 30},
                             // Start record last of the list: line 19.
                             FillCase{"ForwardLast", 40, 39, false, 21, 40},
                             FillCase{"BackwardLast", 40, 39, true, 21, 40},
                             // Start record first of the list: line 0.
                             FillCase{"ForwardFirst", 40, 0, false, 1, 20},
                             FillCase{"BackwardFirst", 40, 0, true, 1, 20},
                             // Few records before the start: it stands higher than line 10.
                             FillCase{"ForwardNearHead", 40, 4, false, 1, 20},
                             FillCase{"BackwardNearHead", 40, 4, true, 1, 20},
                             // Few after: lower.
                             FillCase{"ForwardNearTail", 40, 36, false, 21, 40},
                             FillCase{"BackwardNearTail", 40, 36, true, 21, 40},
                             // Fewer records than lines: all of them, in list order.
                             FillCase{"ForwardShort", 3, 1, false, 1, 3},
                             FillCase{"BackwardShort", 3, 1, true, 1, 3},
                             FillCase{"ForwardExactlyFull", 20, 10, false, 1, 20},
                             FillCase{"BackwardExactlyFull", 20, 10, true, 1, 20}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

using FillShape = fixture::HostTest;

TEST_F(FillShape, ShortListLimitsTheWindowToItsRecords) {
  ScriptedList list(3, 0);
  calls().clear_log();
  const auto outcome = picklist_test::run(list, picklist_test::plain_layout(), false);
  EXPECT_EQ(outcome.result, picklist::kLeftWithoutChoice);  // no keys: as Escape
  EXPECT_EQ(calls().count("ts_window_limit_lines"), 1);
  const auto rows = rows_at_last_wait();
  // Frame top on row 2, three lines, frame bottom with the prompt on row 6.
  ASSERT_GT(rows.size(), 7u);
  EXPECT_NE(rows[6].find("ESC to exit"), std::string::npos);
  EXPECT_EQ(rows[7], "");
}

TEST_F(FillShape, AsksOneRequestPerLineLoaded) {
  ScriptedList list(40, 20);
  calls().clear_log();
  picklist_test::run(list, picklist_test::plain_layout(), false);
  // 20 forward (the start and 19 after it), then 10 backward to centre it.
  EXPECT_EQ(calls().count("NAV_FIRST"), 1);
  EXPECT_EQ(calls().count("NAV_NEXT"), 19);
  EXPECT_EQ(calls().count("NAV_PREV"), 10);
  EXPECT_EQ(calls().count("NAV_LAST"), 0);
}

}  // namespace
