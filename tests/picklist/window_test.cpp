// The pick list's window: its line field, the width rule, and the settings
// it hands the screen library.
#include <gtest/gtest.h>

#include "fixture/host_test.h"
#include "fixture/scripted_source.h"
#include "host/screen/screen_control.h"
#include "pick_list_support.h"
#include "picklist/field_picture.h"

namespace {

using fixture::ScriptedList;
using PickListWindow = fixture::HostTest;

// Builds on plain_layout, so the window stays at row 2. The widths alternate gap, data, gap,
// starting with a gap. The copy loop has no bound of its own, so a list passed here must fit
// segment_widths.
picklist::PickListLayout segments(int32_t column, std::initializer_list<int32_t> widths) {
  picklist::PickListLayout layout = picklist_test::plain_layout();
  layout.column = column;
  layout.segment_count = static_cast<int32_t>(widths.size());
  int32_t i = 0;
  for (int32_t width : widths) layout.segment_widths[i++] = width;
  return layout;
}

// The width list does not own its numbers. They live as long as the braced array of cases that is
// initialised with them, so a WidthCase must not outlive that array.
struct WidthCase {
  int32_t column;
  std::initializer_list<int32_t> widths;
  int width;
  int line_column;  // window column where a line starts
};

TEST_F(PickListWindow, WidthRule) {
  const WidthCase cases[] = {
      {23, {0, 29, 0}, 31, 1},  // column + D + 3 = 55: a margin each side
      {1, {0, 74, 0}, 76, 0},   // exactly 78: no margin, 77 - column wide
      {0, {0, 78, 0}, 77, 0},
      {21, {2, 40, 3}, 47, 1},  // the gaps count in the width, not in the test
      {35, {2, 40, 3}, 42, 0},  // 35 + 40 + 3 = 78
  };
  for (const WidthCase& c : cases) {
    const auto layout = segments(c.column, c.widths);
    ScriptedList list(2, 0);
    calls().clear_log();
    picklist::RunPickList(ScriptedList::source, list.id_variable(), list.line_buffer(), &layout, 0);
    const auto rows = rows_at_last_wait();
    // Stops the test here when rows are absent, since rows 2 and 3 are indexed below.
    ASSERT_GT(rows.size(), 3u);
    const std::string& frame_top = rows[2];
    EXPECT_EQ(frame_top.find_first_not_of(' '), static_cast<std::size_t>(c.column))
        << "column " << c.column;
    // The frame spans the inner width plus its two sides.
    EXPECT_EQ(frame_top.size(), static_cast<std::size_t>(c.column + c.width + 2))
        << "column " << c.column;
    // Adds the column, one for the left frame side, the margin if there is one, and the leading
    // gap. The fourth case gives 21 + 1 + 1 + 2 = 25.
    const std::size_t text_at = rows[3].find("Record 001");
    const int gap = *c.widths.begin();
    EXPECT_EQ(text_at, static_cast<std::size_t>(c.column + 1 + c.line_column + gap))
        << "column " << c.column;
  }
}

// Even positions are gaps and odd ones data, so data_width is 3 + 4 = 7. The length counts the
// three opening characters, ten for the segments and the closing bracket, 14 in all. The last gap
// of 0 adds nothing.
TEST(FieldPicture, GapsAreBlanksAndDataIsHashes) {
  picklist::PickListLayout layout;
  layout.segment_count = 5;
  const int32_t widths[] = {1, 3, 2, 4, 0};
  std::copy(std::begin(widths), std::end(widths), layout.segment_widths);
  const auto picture = picklist::build_field_picture(layout);
  EXPECT_STREQ(picture.text.data(), "@f[ ###  ####]");
  EXPECT_EQ(picture.data_width, 7);
  EXPECT_EQ(picture.length, 14);
}

// The opening takes 3 characters, so 495 of data plus the bracket make 499. Whether another
// segment starts depends on what is already written: 3 + 486 = 489 lets the 5 data characters in,
// and the 494 then reached keeps the last gap out. The two huge widths add up to more than an
// int32_t holds, so the cut cannot rely on their plain sum.
TEST(FieldPicture, NeverRunsPastItsBuffer) {
  struct Case {
    std::initializer_list<int32_t> widths;
    int32_t data_width;
    int32_t length;
  };
  const Case cases[] = {
      {{0, 600, 0}, 495, 499},  // cut at the buffer's end, "]" kept
      {{0, 2000000000, 2000000000}, 495, 499},
      {{487, 5, 10}, 0, 491},  // 490 reached: no further segment starts
      {{486, 5, 10}, 5, 495},  // 489 written: one more starts
      {{-5, 10, -1}, 10, 14},  // negative widths count as 0
  };
  for (const Case& c : cases) {
    picklist::PickListLayout layout;
    layout.segment_count = static_cast<int32_t>(c.widths.size());
    int32_t i = 0;
    for (int32_t width : c.widths) layout.segment_widths[i++] = width;
    const auto picture = picklist::build_field_picture(layout);
    EXPECT_EQ(picture.data_width, c.data_width);
    EXPECT_EQ(picture.length, c.length);
    EXPECT_EQ(picture.text[static_cast<std::size_t>(picture.length) - 1], ']');
    // The length leaves out the terminator, which for the longest picture sits at index 499.
    EXPECT_EQ(picture.text[static_cast<std::size_t>(picture.length)], '\0');
  }
}

TEST_F(PickListWindow, SetsTheWindowUpInTheLibrarysOrder) {
  auto layout = picklist_test::plain_layout(2);
  // Without a title the run makes no ts_window_set_title call, and the expected sequence would not
  // match.
  layout.title = "< Select Sample >";
  ScriptedList list(2, 0);
  calls().clear_log();
  picklist::RunPickList(ScriptedList::source, list.id_variable(), list.line_buffer(), &layout, 0);
  const std::vector<std::string> expected = {
      "allocate row ids",      "ts_menu_new",         "ts_menu_append",
      "ts_menu_append",        "ts_menu_append",      "ts_menu_append",
      "ts_menu_finish",        "ts_window_new",       "ts_window_set_wrap",
      "ts_window_attach",      "ts_window_attach",    "ts_window_set_key_handler",
      "ts_window_place",       "ts_window_set_width", "ts_window_set_colours",
      "ts_window_set_colour4", "ts_window_set_title", "ts_window_set_save_under"};
  const auto& log = calls().log();
  // Must come before the comparison, which would otherwise form an iterator past the end of a
  // shorter log. Only the opening calls are compared, by name and order, so later ones may change
  // freely.
  ASSERT_GE(log.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(log.begin(),
                                     log.begin() + static_cast<std::ptrdiff_t>(expected.size())),
            expected);
}

TEST_F(PickListWindow, ShowsTitleAndPrompt) {
  auto layout = picklist_test::plain_layout(3);
  // The inner width becomes 10 + 12 + 2 = 24, enough for the 18-character title; with no trailing
  // gap it would be 12.
  layout.segment_widths[2] = 12;  // room for the title
  layout.title = "< Select Patient >";
  ScriptedList list(3, 0);
  picklist::RunPickList(ScriptedList::source, list.id_variable(), list.line_buffer(), &layout, 0);
  const auto rows = rows_at_last_wait();
  // With the frame's top on row 2 and three lines on rows 3 to 5, the bottom side carrying the
  // prompt is row 6.
  ASSERT_GT(rows.size(), 6u);
  EXPECT_NE(rows[2].find("< Select Patient >"), std::string::npos) << rows[2];
  EXPECT_NE(rows[6].find("ESC to exit"), std::string::npos) << rows[6];
}

TEST_F(PickListWindow, NoTitleNoTitleCall) {
  ScriptedList list(2, 0);
  const auto layout = picklist_test::plain_layout();
  calls().clear_log();
  picklist::RunPickList(ScriptedList::source, list.id_variable(), list.line_buffer(), &layout, 0);
  EXPECT_EQ(calls().count("ts_window_set_title"), 0);
}

}  // namespace
