// The mouse in the run loop: the wheel and clicks reach the running window
// as the keys it already knows, through its key handler first; a click hook
// takes clicks instead; clicks elsewhere do nothing.
#include <gtest/gtest.h>

#include <vector>

#include "screen_fixture.h"

namespace host::screen::testing {
namespace {

using Action = MouseEvent::Action;

// What the key handler saw, and what it is told to do.
struct HandlerScript {
  std::vector<TsKey> seen;
  bool swallow_down = false;  // take Down and do nothing with it
  bool end_on_down = false;   // end the run (answer 7) on the first Down
};

HandlerScript script;

std::int32_t scripted_handler(TsWindow* window, TsKey key) {
  script.seen.push_back(key);
  if (key == TS_KEY_DOWN && script.end_on_down) {
    ts_window_set_answer(window, 7);
    ts_window_end_run(window);
    return 1;
  }
  return key == TS_KEY_DOWN && script.swallow_down ? 1 : 0;
}

class MouseRunTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    script = HandlerScript{};
  }
  // Six lines "l0".."l5" at rows 0-5, two columns wide, that do not wrap.
  static TsWindow* six_lines() {
    TsWindow* window = window_from(
        "@p[0,0]@f[##]@p[1,0]@f[##]@p[2,0]@f[##]@p[3,0]@f[##]@p[4,0]@f[##]@p[5,0]@f[##]",
        kNoVariable, kNoBehaviour, kNoVariable, kNoBehaviour, kNoVariable, kNoBehaviour,
        kNoVariable, kNoBehaviour, kNoVariable, kNoBehaviour, kNoVariable, kNoBehaviour);
    const char* texts[] = {"l0", "l1", "l2", "l3", "l4", "l5"};
    for (int line = 0; line < 6; ++line) ts_window_set_line(window, texts[line], line);
    ts_window_set_wrap(window, 0);
    ts_window_set_key_handler(window, scripted_handler);
    return window;
  }
  static std::vector<TsKey> repeated(TsKey key, int count) {
    return std::vector<TsKey>(static_cast<std::size_t>(count), key);
  }
};

TEST_F(MouseRunTest, TheWheelAnywhereIsThreeUpOrDownPressesPerNotch) {
  TsWindow* window = six_lines();
  screen().push_mouse(Action::kWheelDown, 7, 29);  // far from the window
  screen().push_mouse(Action::kWheelDown, 0, 0);
  screen().push_mouse(Action::kWheelUp, 3, 1);
  screen().push_key(TS_KEY_ENTER);
  EXPECT_EQ(ts_window_run(window), 3);  // down 6 (the last one finds no line below), up 3
  std::vector<TsKey> wanted = repeated(TS_KEY_DOWN, 6);
  for (TsKey key : repeated(TS_KEY_UP, 3)) wanted.push_back(key);
  wanted.push_back(TS_KEY_ENTER);
  EXPECT_EQ(script.seen, wanted);
}

TEST_F(MouseRunTest, AClickOnAnotherLineMovesThereOnePressAtATime) {
  TsWindow* window = six_lines();
  screen().push_mouse(Action::kClick, 4, 1);
  screen().push_mouse(Action::kClick, 1, 0);
  EXPECT_EQ(ts_window_run(window), 0);  // the input ran dry: a click chooses nothing
  std::vector<TsKey> wanted = repeated(TS_KEY_DOWN, 4);
  for (TsKey key : repeated(TS_KEY_UP, 3)) wanted.push_back(key);
  wanted.push_back(TS_KEY_ESCAPE);
  EXPECT_EQ(script.seen, wanted);
  EXPECT_EQ(ts_window_current(window), 1);
}

TEST_F(MouseRunTest, TheWalkStopsWhenTheCursorDoesNotMoveOrTheRunEnds) {
  TsWindow* window = six_lines();
  script.swallow_down = true;
  screen().push_mouse(Action::kClick, 5, 0);
  EXPECT_EQ(ts_window_run(window), 0);
  EXPECT_EQ(script.seen, (std::vector<TsKey>{TS_KEY_DOWN, TS_KEY_ESCAPE}));

  script = HandlerScript{};
  script.end_on_down = true;
  screen().push_mouse(Action::kClick, 5, 0);
  screen().push_key(TS_KEY_ENTER);
  EXPECT_EQ(ts_window_run(window), 7);
  EXPECT_EQ(script.seen, (std::vector<TsKey>{TS_KEY_DOWN}));
  EXPECT_EQ(screen().pending_input(), 1u);
}

TEST_F(MouseRunTest, AClickOnTheCurrentLineOrADoubleClickChoosesIt) {
  TsWindow* window = six_lines();
  ts_window_set_current(window, 2);
  screen().push_mouse(Action::kClick, 2, 1);
  EXPECT_EQ(ts_window_run(window), 3);
  EXPECT_EQ(script.seen, (std::vector<TsKey>{TS_KEY_ENTER}));

  script = HandlerScript{};
  screen().push_mouse(Action::kDoubleClick, 4, 0);
  EXPECT_EQ(ts_window_run(window), 5);
  EXPECT_EQ(script.seen, (std::vector<TsKey>{TS_KEY_DOWN, TS_KEY_DOWN, TS_KEY_ENTER}));
}

TEST_F(MouseRunTest, AClickOnNoLineOfTheRunningWindowDoesNothing) {
  TsWindow* outer = six_lines();
  ts_window_draw(outer);
  TsWindow* running = three_lines();
  ts_window_attach(running, &ts_stock_frame);
  ts_window_place(running, 1, 10);
  ts_window_set_width(running, 5);
  ts_window_set_current(running, 1);
  ts_window_set_key_handler(running, scripted_handler);
  struct At {
    int row;
    int col;
  };
  const At clicks[] = {
      {4, 0},    // a line of the window below, which is not running
      {1, 11},   // the running window's frame
      {2, 14},   // inside its frame, on no line
      {7, 20},   // the empty screen
      {30, 90},  // past the screen
  };
  for (const auto [row, col] : clicks) screen().push_mouse(Action::kClick, row, col);
  EXPECT_EQ(ts_window_run(running), 0);
  EXPECT_EQ(script.seen, (std::vector<TsKey>{TS_KEY_ESCAPE}));
  EXPECT_EQ(ts_window_current(running), 1);
  EXPECT_EQ(ts_window_current(outer), 0);
}

TEST_F(MouseRunTest, AWindowDrawnOverTheRunningOneTakesItsClicksAway) {
  TsWindow* running = six_lines();
  TsWindow* above = three_lines();
  ts_window_place(above, 4, 0);
  ts_window_draw(above);
  screen().push_mouse(Action::kClick, 4, 0);  // l4 lies under "one"
  screen().push_mouse(Action::kClick, 3, 1);  // l3, above it
  EXPECT_EQ(ts_window_run(running), 0);
  EXPECT_EQ(script.seen,
            (std::vector<TsKey>{TS_KEY_DOWN, TS_KEY_DOWN, TS_KEY_DOWN, TS_KEY_ESCAPE}));
  EXPECT_EQ(ts_window_current(running), 3);
}

TEST_F(MouseRunTest, AClickHookGetsTheLineInPlaceOfKeys) {
  TsWindow* window = six_lines();
  std::vector<int> clicked;
  bool take = true;
  set_click_handler(window, [&](int line) {
    clicked.push_back(line);
    if (line == 5) {
      ts_window_set_answer(window, 60);
      ts_window_end_run(window);
    }
    return take;
  });
  screen().push_mouse(Action::kClick, 3, 0);
  screen().push_mouse(Action::kDoubleClick, 0, 1);
  screen().push_mouse(Action::kClick, 4, 4);  // on no line: the hook is not asked
  screen().push_mouse(Action::kWheelDown, 0, 0);
  screen().push_mouse(Action::kClick, 5, 0);
  EXPECT_EQ(ts_window_run(window), 60);
  EXPECT_EQ(clicked, (std::vector<int>{3, 0, 5}));
  EXPECT_EQ(script.seen, repeated(TS_KEY_DOWN, 3));  // the wheel's, never a click's

  // A hook that does not take the click leaves it to the keys.
  take = false;
  clicked.clear();
  script = HandlerScript{};
  screen().push_mouse(Action::kClick, 4, 0);
  EXPECT_EQ(ts_window_run(window), 0);
  EXPECT_EQ(clicked, (std::vector<int>{4}));
  EXPECT_EQ(script.seen, (std::vector<TsKey>{TS_KEY_DOWN, TS_KEY_ESCAPE}));
  EXPECT_EQ(ts_window_current(window), 4);
}

}  // namespace
}  // namespace host::screen::testing
