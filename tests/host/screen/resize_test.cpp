// A terminal that changes size: the screen takes the new size, lays its
// windows out again clipped to it, and keeps going, down to a single cell.
#include <gtest/gtest.h>

#include "screen_fixture.h"

namespace host::screen::testing {
namespace {

using ResizeTest = ScreenTest;

TEST_F(ResizeTest, AResizeDuringARunRelaysTheWindowsOutAndCarriesOn) {
  TsWindow* window = three_lines();
  ts_window_attach(window, &ts_stock_frame);
  ts_window_place(window, 1, 1);
  ts_window_draw(window);
  screen().push_resize(3, 4);
  screen().push_keys({TS_KEY_DOWN, TS_KEY_ENTER});
  EXPECT_EQ(ts_window_run(window), 2);
  EXPECT_EQ(screen().size(), (ScreenSize{3, 4}));
  EXPECT_EQ(screen().last_wait_text(), "\n +--\n |on");
  screen().push_resize(6, 8);
  EXPECT_EQ(ts_window_run(window), 0);
  EXPECT_EQ(screen().last_wait_text(), "\n +---+\n |one|\n |two|\n |six|\n +---+");
}

TEST_F(ResizeTest, ASizeChangedBetweenEventsIsTakenAtTheNextUpdate) {
  TsWindow* left = window_from("left");
  ts_window_draw(left);
  ts_window_close(left);  // now in the background
  screen().set_size(2, 3);
  EXPECT_EQ(shown(), "lef\n");
  screen().set_size(2, 6);
  EXPECT_EQ(shown(), "lef\n");  // the background kept only what fitted
}

TEST_F(ResizeTest, ImpossibleSizesAreClampedToAtLeastOneCell) {
  TsWindow* window = three_lines();
  ts_window_attach(window, &ts_stock_frame);
  ts_window_draw(window);
  struct SizeCase {
    ScreenSize asked, taken;
  };
  for (const SizeCase& c :
       {SizeCase{{10, -5}, {10, 1}}, SizeCase{{-5, 10}, {1, 10}}, SizeCase{{0, 0}, {1, 1}}}) {
    screen().push_resize(c.asked.rows, c.asked.cols);
    screen().push_key(TS_KEY_DOWN);
    EXPECT_EQ(ts_window_run(window), 0);
    EXPECT_EQ(screen().size(), c.taken) << c.asked.rows << "x" << c.asked.cols;
  }
  EXPECT_EQ(screen().text(), "+");
}

}  // namespace
}  // namespace host::screen::testing
