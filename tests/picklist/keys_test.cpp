// The pick list's keys: scrolling at the window's edges, paging, reloading
// from either end, viewing wide lines, and the keys it swallows.
#include <gtest/gtest.h>

#include "fixture/host_test.h"
#include "fixture/scripted_source.h"
#include "host/screen/screen_control.h"
#include "pick_list_support.h"
#include "picklist/key_handler.h"

namespace {

using fixture::ScriptedList;
using picklist_test::numbers;

class PickListKeys : public fixture::HostTest {
 protected:
  // Runs a 20-line list of `records` from `start` (forward fill) with `keys`
  // and Enter after them; answers the chosen record's number (from 1).
  int choose_after(int records, int start, std::initializer_list<TsKey> keys) {
    ScriptedList list(records, start);
    press(keys);
    press({TS_KEY_ENTER});
    calls().clear_log();
    outcome_ = picklist_test::run(list, layout_, false);
    EXPECT_EQ(outcome_.result, picklist::kChosen);
    return static_cast<int>(outcome_.id - ScriptedList::id_of(0)) + 1;
  }
  std::vector<int> shown() const {
    return picklist_test::shown_records(rows_at_last_wait(), layout_);
  }
  // Requests made after the fill, i.e. by the keys.
  int key_requests(const char* op, int during_fill) { return calls().count(op) - during_fill; }

  picklist::PickListLayout layout_ = picklist_test::plain_layout();
  picklist_test::Outcome outcome_;
};

TEST_F(PickListKeys, UpOnTopLineAtHeadOfListChangesNothing) {
  EXPECT_EQ(choose_after(40, 0, {TS_KEY_UP}), 1);
  EXPECT_EQ(shown(), numbers(1, 20));
  EXPECT_EQ(calls().count("ts_window_repaint"), 0);
  // Forward fill from the head: one refused NAV_PREV, then the key's one.
  EXPECT_EQ(calls().count("NAV_PREV"), 2);
}

TEST_F(PickListKeys, DownOnLastLineAtEndOfListChangesNothing) {
  // Start on the last record: it stands on line 19, the cursor on it.
  EXPECT_EQ(choose_after(40, 39, {TS_KEY_DOWN}), 40);
  EXPECT_EQ(shown(), numbers(21, 40));
  EXPECT_EQ(calls().count("ts_window_repaint"), 0);
}

TEST_F(PickListKeys, UpAndDownInsideTheWindowAreTheLibrarysMoves) {
  EXPECT_EQ(choose_after(40, 20, {TS_KEY_UP, TS_KEY_UP, TS_KEY_UP, TS_KEY_DOWN}), 19);
  EXPECT_EQ(calls().count("NAV_PREV"), 10) << "only the fill asked";
  EXPECT_EQ(calls().count("NAV_NEXT"), 19);
}

TEST_F(PickListKeys, UpOnTopLineScrollsOneRecordIn) {
  // Start record 21 on line 10; ten Ups reach line 0, two more scroll.
  std::initializer_list<TsKey> keys = {TS_KEY_UP, TS_KEY_UP, TS_KEY_UP, TS_KEY_UP,
                                       TS_KEY_UP, TS_KEY_UP, TS_KEY_UP, TS_KEY_UP,
                                       TS_KEY_UP, TS_KEY_UP, TS_KEY_UP, TS_KEY_UP};
  EXPECT_EQ(choose_after(40, 20, keys), 9);
  EXPECT_EQ(shown(), numbers(9, 28));
  EXPECT_EQ(key_requests("NAV_PREV", 10), 2);
}

TEST_F(PickListKeys, DownOnLastLineScrollsOneRecordIn) {
  std::vector<TsKey> keys(9, TS_KEY_DOWN);  // line 10 to line 19
  keys.push_back(TS_KEY_DOWN);
  keys.push_back(TS_KEY_DOWN);
  ScriptedList list(40, 20);
  for (TsKey key : keys) screen().push_key(key);
  press({TS_KEY_ENTER});
  calls().clear_log();
  const auto outcome = picklist_test::run(list, layout_, false);
  EXPECT_EQ(outcome.id, ScriptedList::id_of(31));
  EXPECT_EQ(shown(), numbers(13, 32));
  EXPECT_EQ(key_requests("NAV_NEXT", 19), 2);
}

TEST_F(PickListKeys, PageDownScrollsAsFarAsRecordsExistThenGoesToTopLine) {
  // Records 11..30 shown; a page brings 31..40 only (10 records), then stops.
  EXPECT_EQ(choose_after(40, 20, {TS_KEY_PGDN}), 21);
  EXPECT_EQ(shown(), numbers(21, 40));
  EXPECT_EQ(key_requests("NAV_NEXT", 19), 11) << "ten delivered, one refused";
  // At the very end nothing scrolls, and the cursor still goes to line 0.
  EXPECT_EQ(choose_after(40, 39, {TS_KEY_PGDN}), 21);
  EXPECT_EQ(shown(), numbers(21, 40));
}

TEST_F(PickListKeys, PageUpScrollsAtMostAWindowAndGoesToTopLine) {
  EXPECT_EQ(choose_after(60, 40, {TS_KEY_PGUP}), 11);
  EXPECT_EQ(shown(), numbers(11, 30));
  EXPECT_EQ(key_requests("NAV_PREV", 10), 20) << "n requests, all delivered";
  EXPECT_EQ(choose_after(60, 5, {TS_KEY_DOWN, TS_KEY_PGUP}), 1);
  EXPECT_EQ(shown(), numbers(1, 20));
}

// A page cut short by either end of the list, by every kind of shortfall:
// the lines that stay and those that came end in list order, each line's
// id with its text (the chosen record is the one three lines down).
TEST_F(PickListKeys, ShortPagesKeepTheListInOrderWithTheirIds) {
  struct Case {
    TsKey key;
    int start;  // from 0: shown on line 10 of a 40-record list
    int first_shown_after;
  };
  const Case cases[] = {
      {TS_KEY_PGDN, 10, 21},  // a whole page: 21..40
      {TS_KEY_PGDN, 11, 21},  // 19 of 20
      {TS_KEY_PGDN, 22, 21},  // 8: lines move in cycles of four
      {TS_KEY_PGDN, 23, 21},  // 7: one cycle through every line
      {TS_KEY_PGDN, 29, 21},  // 1
      {TS_KEY_PGUP, 30, 1},   // a whole page: 1..20
      {TS_KEY_PGUP, 29, 1},   // 19
      {TS_KEY_PGUP, 16, 1},   // 6
      {TS_KEY_PGUP, 17, 1},   // 7
      {TS_KEY_PGUP, 11, 1},   // 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.key == TS_KEY_PGDN ? "PgDn" : "PgUp") << " from " << c.start);
    EXPECT_EQ(choose_after(40, c.start, {c.key, TS_KEY_DOWN, TS_KEY_DOWN, TS_KEY_DOWN}),
              c.first_shown_after + 3);
    EXPECT_EQ(shown(), numbers(c.first_shown_after, c.first_shown_after + 19));
    EXPECT_EQ(outcome_.line, ScriptedList::line_of(c.first_shown_after + 2));
  }
}

TEST_F(PickListKeys, HomeReloadsFromTheFirstRecord) {
  EXPECT_EQ(choose_after(60, 40, {TS_KEY_HOME}), 1);
  EXPECT_EQ(shown(), numbers(1, 20));
  EXPECT_EQ(calls().count("NAV_FIRST"), 2) << "the fill's and Home's";
  EXPECT_EQ(key_requests("NAV_NEXT", 19), 19);
  EXPECT_EQ(key_requests("NAV_PREV", 10), 0);
}

TEST_F(PickListKeys, EndReloadsFromTheLastRecord) {
  EXPECT_EQ(choose_after(60, 20, {TS_KEY_END}), 60);
  EXPECT_EQ(shown(), numbers(41, 60));
  EXPECT_EQ(calls().count("NAV_LAST"), 1);
  EXPECT_EQ(key_requests("NAV_PREV", 10), 19);
  EXPECT_EQ(key_requests("NAV_NEXT", 19), 0);
}

// Home and End when the list has shrunk since the window was filled: the
// window keeps only what arrived, never a stale or doubled line.
TEST_F(PickListKeys, HomeOverAShrunkListShowsOnlyWhatArrived) {
  ScriptedList list(40, 20);
  list.shrink_before_request(31, 4);  // the fill makes 30 requests
  press(
      {TS_KEY_HOME, TS_KEY_DOWN, TS_KEY_DOWN, TS_KEY_DOWN, TS_KEY_DOWN, TS_KEY_DOWN, TS_KEY_ENTER});
  const auto outcome = picklist_test::run(list, layout_, false);
  EXPECT_EQ(shown(), numbers(1, 4));
  EXPECT_EQ(outcome.result, picklist::kChosen);
  EXPECT_EQ(outcome.id, ScriptedList::id_of(3)) << "the cursor stays among the loaded lines";
}

TEST_F(PickListKeys, EndOverAShrunkListShowsOnlyWhatArrived) {
  ScriptedList list(40, 20);
  list.shrink_before_request(31, 4);
  press({TS_KEY_END, TS_KEY_ENTER});
  const auto outcome = picklist_test::run(list, layout_, false);
  EXPECT_EQ(shown(), numbers(1, 4));
  EXPECT_EQ(outcome.id, ScriptedList::id_of(3)) << "End leaves the cursor on the last line";
}

TEST_F(PickListKeys, ReloadThatGetsNothingLeavesTheWindowAsItWas) {
  for (const TsKey key : {TsKey{TS_KEY_HOME}, TsKey{TS_KEY_END}}) {
    ScriptedList list(40, 20);
    list.shrink_before_request(31, 0);
    press({TS_KEY_UP, key, TS_KEY_ENTER});
    const auto outcome = picklist_test::run(list, layout_, false);
    EXPECT_EQ(shown(), numbers(11, 30));
    EXPECT_EQ(outcome.id, ScriptedList::id_of(19)) << "cursor where Up left it";
  }
}

TEST_F(PickListKeys, LeftAndRightScrollTheViewOfAWideLineByTwo) {
  // 80 data characters at column 10: no margin, the window 67 wide.
  layout_.column = 10;
  layout_.segment_widths[1] = 80;
  ScriptedList list(3, 0);
  press({TS_KEY_RIGHT, TS_KEY_RIGHT, TS_KEY_RIGHT});
  calls().clear_log();
  picklist::RunPickList(ScriptedList::source, list.id_variable(), list.line_buffer(), &layout_, 0);
  EXPECT_EQ(calls().count("ts_window_scroll_right"), 3);
  // The view moved 6 columns: "Record 001" at window column 0 now starts 6 left.
  const auto rows = rows_at_last_wait();
  ASSERT_GT(rows.size(), 3u);
  EXPECT_EQ(rows[3].substr(11, 4), " 001") << rows[3];
}

TEST_F(PickListKeys, LeftScrollsBackAndStopsAtTheLineStart) {
  layout_.column = 10;
  layout_.segment_widths[1] = 80;
  ScriptedList list(3, 0);
  press({TS_KEY_RIGHT, TS_KEY_LEFT, TS_KEY_LEFT});
  picklist::RunPickList(ScriptedList::source, list.id_variable(), list.line_buffer(), &layout_, 0);
  const auto rows = rows_at_last_wait();
  ASSERT_GT(rows.size(), 3u);
  EXPECT_EQ(rows[3].substr(11, 10), "Record 001");
}

// Keys that would edit or type into a line are swallowed; keys the pick list
// has no use for go to the screen library.
struct KeyAnswer {
  TsKey key;
  int32_t answer;
};

class PickListKeyAnswers : public fixture::HostTest,
                           public ::testing::WithParamInterface<KeyAnswer> {};

TEST_P(PickListKeyAnswers, SwallowsEditingAndTypingOnly) {
  EXPECT_EQ(picklist::PickListKeyHandler(nullptr, GetParam().key), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PickListKeyAnswers,
    ::testing::Values(KeyAnswer{TS_KEY_BACKSPACE, 1}, KeyAnswer{TS_KEY_INSERT, 1},
                      KeyAnswer{TS_KEY_DELETE, 1}, KeyAnswer{0x1E61, 1} /* a */,
                      KeyAnswer{0x0B30, 1} /* 0 */, KeyAnswer{0x3920, 1} /* blank */,
                      KeyAnswer{0x2B7E, 1} /* ~ */, KeyAnswer{0x0037, 1} /* 7, no scan code */,
                      KeyAnswer{TS_KEY_ESCAPE, 0}, KeyAnswer{0x3B00, 0} /* F1 */,
                      KeyAnswer{0x0F09, 0} /* Tab */, KeyAnswer{0x0E7F, 0} /* DEL char */,
                      KeyAnswer{0x00E9, 0} /* beyond 7-bit */));

TEST_F(PickListKeys, TypingChangesNoLine) {
  ScriptedList list(40, 20);
  press({0x1E61, 0x0B30, 0x3920, TS_KEY_BACKSPACE, TS_KEY_INSERT, TS_KEY_DELETE, TS_KEY_ENTER});
  calls().clear_log();
  const auto outcome = picklist_test::run(list, layout_, false);
  EXPECT_EQ(outcome.id, ScriptedList::id_of(20));
  EXPECT_EQ(outcome.line, "Record 021");
  EXPECT_EQ(shown(), numbers(11, 30));
  EXPECT_EQ(list.requests(), 30) << "only the fill asked the source";
}

}  // namespace
