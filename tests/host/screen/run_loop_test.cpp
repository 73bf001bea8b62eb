// The run loop: default keys, the key handler, answers, ending the run, the
// end of queued input, and the guards against misuse from inside a run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_fixture.h"

namespace host::screen::testing {
namespace {

// What the key handlers of these tests saw and are told to do.
struct HandlerScript {
  // Keys in the order the handler was called, those an inner run gives to an inner window's
  // default handling excepted, since three_lines() sets no handler.
  std::vector<TsKey> seen;
  TsKey consume = 0;          // answer 1 for this key
  TsKey finish_on = 0;        // set the answer and end the run on this key
  std::int32_t answer = 0;    // ... with this answer
  TsWindow* inner = nullptr;  // run this window on 'n'
  // Stays -1 if the inner run never happened, so that cannot pass for an answer of 0.
  std::int32_t inner_answer = -1;
  // Starts false, so a test that expects true also proves that the handler got as far as calling
  // reset().
  bool reset_refused = false;
};

// A key handler is a plain function given only a window and a key, so what it is told and what it
// saw pass through this shared object.
HandlerScript script;

// Records the key before anything else, then acts on the first rule that matches. Returning 1
// keeps the key from the default handling, and returning 0 lets the run loop act on it.
std::int32_t scripted_handler(TsWindow* window, TsKey key) {
  script.seen.push_back(key);
  if (key == script.finish_on) {
    // Ending the run does not stop this function; the run returns the answer only after the
    // handler has returned.
    ts_window_set_answer(window, script.answer);
    ts_window_end_run(window);
    return 1;
  }
  if (key == 'n' && script.inner != nullptr) {
    // Nested: the inner run takes its keys from the same queue and finishes before the outer
    // window's handler returns.
    script.inner_answer = ts_window_run(script.inner);
    return 1;
  }
  if (key == 'c') {
    ts_window_close(window);  // refused: it is running
    script.reset_refused = !reset();
    EXPECT_EQ(ts_window_run(window), 0);  // not run again while running
    return 1;
  }
  if (key == 'a') {
    // The new text needs the repaint to be on screen by the next wait, which is what
    // last_wait_text() captures.
    ts_window_set_line(window, "AAA", 0);
    ts_window_repaint(window);
    return 1;
  }
  return key == script.consume ? 1 : 0;
}

class RunLoopTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The script outlives each test, so keys seen earlier and a pointer to a window of an earlier
    // test must be cleared here.
    script = HandlerScript{};
  }
  static TsWindow* scripted_lines() {
    TsWindow* window = three_lines();
    ts_window_set_key_handler(window, scripted_handler);
    return window;
  }
};

TEST_F(RunLoopTest, EnterAnswersTheCurrentLinePlusOne) {
  TsWindow* window = three_lines();
  screen().push_keys({TS_KEY_DOWN, TS_KEY_DOWN, TS_KEY_ENTER});
  EXPECT_EQ(ts_window_run(window), 3);
  EXPECT_EQ(ts_window_current(window), 2);
}

struct CursorCase {
  int wrap;
  // How many of the three lines take part in cursor movement; with 2, the line "six" cannot be
  // reached.
  int limit;
  std::vector<TsKey> keys;
  // The line expected at the end, counted from 0.
  int current;
};

TEST_F(RunLoopTest, CursorKeysMoveAmongTheVisibleLinesWrappingOnlyIfAsked) {
  // With wrap and a limit of 2, two Downs go 0, 1, 0; without wrap they stop at 1. Tab and Backtab
  // move like Down and Up, so Tab, Tab, Backtab goes 0, 1, 2, 1. Left, PgDn and a letter leave the
  // line alone.
  const CursorCase cases[] = {
      {1, 3, {TS_KEY_UP}, 2},
      {1, 3, {TS_KEY_DOWN, TS_KEY_DOWN, TS_KEY_DOWN}, 0},
      {0, 3, {TS_KEY_UP}, 0},
      {0, 3, {TS_KEY_DOWN, TS_KEY_DOWN, TS_KEY_DOWN}, 2},
      {1, 2, {TS_KEY_DOWN, TS_KEY_DOWN}, 0},
      {0, 2, {TS_KEY_DOWN, TS_KEY_DOWN}, 1},
      {0, 3, {TS_KEY_TAB, TS_KEY_TAB, TS_KEY_BACKTAB}, 1},
      {1, 3, {TS_KEY_BACKTAB}, 2},
      {1, 3, {TS_KEY_LEFT, TS_KEY_PGDN, 'x'}, 0},
  };
  for (const CursorCase& c : cases) {
    TsWindow* window = three_lines();
    ts_window_set_wrap(window, c.wrap);
    ts_window_limit_lines(window, c.limit);
    for (TsKey key : c.keys) screen().push_key(key);
    // Enter turns the line reached into the answer, so one comparison checks the whole movement.
    screen().push_key(TS_KEY_ENTER);
    EXPECT_EQ(ts_window_run(window), c.current + 1)
        << "case wrap " << c.wrap << " limit " << c.limit << " keys " << c.keys.size();
    ts_window_close(window);
  }
}

TEST_F(RunLoopTest, EscapeAnswersZeroEvenAfterAnAnswerWasSet) {
  TsWindow* window = three_lines();
  // If Escape kept an answer set earlier, the run would return 5 here.
  ts_window_set_answer(window, 5);
  screen().push_keys({TS_KEY_DOWN, TS_KEY_ESCAPE, TS_KEY_ENTER});
  EXPECT_EQ(ts_window_run(window), 0);
  EXPECT_EQ(screen().pending_input(), 1u);  // nothing read past the Escape
}

TEST_F(RunLoopTest, AHandlerSeesEveryKeyFirstAndMayConsumeIt) {
  TsWindow* window = scripted_lines();
  script.consume = TS_KEY_DOWN;
  screen().push_keys({TS_KEY_DOWN, 'x', TS_KEY_UP, TS_KEY_ENTER});
  // This also relies on wrapping being the default, as the test never calls ts_window_set_wrap().
  EXPECT_EQ(ts_window_run(window), 3);  // Down consumed, Up wrapped to the last line
  EXPECT_EQ(script.seen, (std::vector<TsKey>{TS_KEY_DOWN, 'x', TS_KEY_UP, TS_KEY_ENTER}));
}

TEST_F(RunLoopTest, EndRunEndsWithTheAnswerSetOnceTheHandlerReturns) {
  TsWindow* window = scripted_lines();
  script.finish_on = 'q';
  script.answer = 42;
  screen().push_keys({TS_KEY_DOWN, 'q', TS_KEY_ENTER});
  EXPECT_EQ(ts_window_run(window), 42);
  EXPECT_EQ(screen().pending_input(), 1u);
}

TEST_F(RunLoopTest, EndRunOutsideARunDoesNotEndTheNextOne) {
  TsWindow* window = three_lines();
  // Were this request remembered, the run below would stop before Down and Enter could produce 2.
  ts_window_end_run(window);
  screen().push_keys({TS_KEY_DOWN, TS_KEY_ENTER});
  EXPECT_EQ(ts_window_run(window), 2);
}

TEST_F(RunLoopTest, WhenInputRunsDryTheRunEndsAsWithEscape) {
  TsWindow* window = scripted_lines();
  script.consume = TS_KEY_ESCAPE;  // even a handler that swallows Escape cannot keep it going
  screen().push_key(TS_KEY_DOWN);
  EXPECT_EQ(ts_window_run(window), 0);
  // No Escape was pushed: the handler is shown one when the queue is empty, and the run ends
  // whatever it returns.
  EXPECT_EQ(script.seen, (std::vector<TsKey>{TS_KEY_DOWN, TS_KEY_ESCAPE}));
}

TEST_F(RunLoopTest, RunningAnUndrawnWindowDrawsItAndShowsItWhileWaiting) {
  TsWindow* window = scripted_lines();
  ts_window_place(window, 2, 3);
  // Neither key ends the run; it ends with 0 because the input runs out after the repaint.
  screen().push_keys({TS_KEY_DOWN, 'a'});
  EXPECT_EQ(ts_window_run(window), 0);
  EXPECT_TRUE(window_info(window).drawn);
  // The last wait came after the handler's repaint.
  EXPECT_EQ(screen().last_wait_text(), rows({
                                           "",
                                           "",
                                           "   AAA",
                                           "   two",
                                           "   six",
                                       }));
  EXPECT_EQ(screen().cursor(), (CursorPosition{3, 3, true}));
}

TEST_F(RunLoopTest, ARunningWindowCannotBeClosedOrResetFromItsHandler) {
  TsWindow* window = scripted_lines();
  screen().push_keys({'c', TS_KEY_ENTER});
  EXPECT_EQ(ts_window_run(window), 1);
  EXPECT_TRUE(script.reset_refused);
  EXPECT_EQ(open_window_count(), 1u);
  EXPECT_FALSE(window_info(window).running);
  // The same call that was refused during the run takes effect once the run is over.
  ts_window_close(window);
  EXPECT_EQ(open_window_count(), 0u);
}

TEST_F(RunLoopTest, AHandlerMayRunAnotherWindowOnTheSameInput) {
  TsWindow* outer = scripted_lines();
  script.inner = three_lines();
  ts_window_place(script.inner, 4, 10);
  // The outer window takes 'n', the inner one Down and Enter, answering 2, and the outer one the
  // Escape, answering 0. The outer line stays 0 because the Down never reached it.
  screen().push_keys({'n', TS_KEY_DOWN, TS_KEY_ENTER, TS_KEY_ESCAPE});
  EXPECT_EQ(ts_window_run(outer), 0);
  EXPECT_EQ(script.inner_answer, 2);
  EXPECT_EQ(ts_window_current(outer), 0);
}

}  // namespace
}  // namespace host::screen::testing
