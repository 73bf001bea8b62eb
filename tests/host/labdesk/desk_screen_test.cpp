// The desk's screen on terminals of any size: laid out for 80x25, shown
// centred on a larger terminal and round the cursor on a smaller one, with the
// message line and (room allowing) the help line always in view, the help
// line over an open pick list.
#include "host/labdesk/desk_screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/screen/screen_control.h"
#include "hostapi/text_screen.h"
#include "screen_testing/screen_hooks.h"

namespace labdesk {
namespace {

using host::screen::CursorPosition;
using host::screen::HeadlessDriver;
using host::screen::LayoutPoint;

constexpr int kMessageRow = 1;
constexpr int kHelpRow = 24;
constexpr int kLayoutCols = 80;
constexpr int kListLines = 20;
constexpr int kListCurrent = 17;  // near the list's bottom, on row 21

// What the terminal shows of one layout row: the layout column it starts at
// and the cells after it; none when the row is out of view.
struct ShownRow {
  int first_col = 0;
  std::string text;
};

std::optional<ShownRow> shown_layout_row(const HeadlessDriver& terminal, int layout_row) {
  for (int row = 0; row < terminal.size().rows; ++row) {
    std::optional<ShownRow> shown;
    for (int col = 0; col < terminal.size().cols; ++col) {
      const std::optional<LayoutPoint> point = host::screen::layout_point(row, col);
      if (!point || point->row != layout_row) continue;
      if (!shown) shown = ShownRow{point->col, ""};
      shown->text += terminal.character(row, col);
    }
    if (shown) return shown;
  }
  return std::nullopt;
}

// What the terminal should show of the full 80-column text of that row.
std::string expected_part(const ShownRow& shown, std::string full) {
  full.resize(kLayoutCols, ' ');
  return full.substr(static_cast<std::size_t>(shown.first_col), shown.text.size());
}

// A pick list as the library opens one over the form: framed, rows 3 to 24,
// twenty lines of "LINE00" and the like, the cursor bar on line 17.
TsWindow* open_pick_list() {
  TsMenu* menu = ts_menu_new();
  for (int line = 0; line < kListLines; ++line) {
    ts_menu_append(menu, "@p[%d,1]@f[####################################################]", line,
                   static_cast<void*>(nullptr), static_cast<const TsFieldBehaviour*>(nullptr));
  }
  ts_menu_finish(menu);
  TsWindow* list = ts_window_new(menu);
  ts_window_attach(list, &ts_stock_frame);
  ts_window_attach(list, &ts_stock_cursor_bar);
  ts_window_place(list, 3, 13);
  ts_window_set_width(list, 54);
  ts_window_set_title(list, "< Select Sample >");
  ts_window_set_prompt(list, "ESC to exit");
  for (int line = 0; line < kListLines; ++line) {
    const std::string text = "LINE" + std::to_string(100 + line).substr(1);
    ts_window_set_line(list, text.c_str(), line);
  }
  ts_window_set_current(list, kListCurrent);
  ts_window_draw(list);
  return list;
}

struct SizeCase {
  int rows;
  int cols;
};

TEST(DeskScreenSizes, EverySizeShowsTheCursorsLineAndTheMessageLine) {
  const std::string message = "Sample chosen";
  for (const SizeCase size :
       {SizeCase{5, 20}, SizeCase{10, 40}, SizeCase{1, 80}, SizeCase{25, 80}, SizeCase{50, 132}}) {
    SCOPED_TRACE(std::to_string(size.cols) + "x" + std::to_string(size.rows));
    ASSERT_TRUE(host::screen::reset());
    HeadlessDriver& terminal = host::screen::use_headless(size.rows, size.cols);
    {
      DeskScreen desk;
      ASSERT_TRUE(desk.ok());
      desk.set_header(header_text("AMS1 Anna M. Schulz", 0x1A2B3C4D));
      desk.set_message(message);
      desk.form().set_field_text(kPidField, "00000003");
      desk.form().focus(kPidField);
      desk.draw();
      ts_screen_update();

      // The caret stands right after the PID typed.
      CursorPosition cursor = terminal.cursor();
      ASSERT_TRUE(cursor.visible);
      ASSERT_LT(cursor.row, size.rows);
      ASSERT_GE(cursor.col, 8);
      ASSERT_LT(cursor.col, size.cols);
      EXPECT_EQ(terminal.row(cursor.row).substr(static_cast<std::size_t>(cursor.col) - 8, 8),
                "00000003");

      TsWindow* list = open_pick_list();
      EXPECT_EQ(ts_window_run(list), 0);  // no keys: it waits once and ends
      cursor = terminal.cursor();
      ASSERT_TRUE(cursor.visible);
      ASSERT_LT(cursor.row, size.rows);
      ASSERT_LT(cursor.col, size.cols);
      EXPECT_EQ(terminal.row(cursor.row).substr(static_cast<std::size_t>(cursor.col), 6), "LINE17");

      if (size.rows >= 2) {
        const auto shown = shown_layout_row(terminal, kMessageRow);
        ASSERT_TRUE(shown.has_value()) << "the message line is out of view";
        EXPECT_EQ(shown->text, expected_part(*shown, message));
      }
      if (size.rows >= 3) {
        const auto shown = shown_layout_row(terminal, kHelpRow);
        ASSERT_TRUE(shown.has_value()) << "the help line is out of view";
        EXPECT_EQ(shown->text, expected_part(*shown, std::string(kHelpLine)));
      }
      if (size.rows == 50) {
        // Centred: 12 rows and 26 columns of blank margin before the header.
        EXPECT_EQ(terminal.row(12).substr(26, kHeaderTitle.size()), kHeaderTitle);
        EXPECT_EQ(terminal.attribute(12, 26), 0x30);
        EXPECT_EQ(terminal.row(11), std::string(132, ' '));
        EXPECT_EQ(terminal.row(12).substr(0, 26), std::string(26, ' '));
      }
      ts_window_close(list);
    }
  }
  host::screen::reset();
}

}  // namespace
}  // namespace labdesk
