// The driver interface seen from below: a driver of the test's own fits under
// the screen, and the headless driver's views of the screen hold up at the edges.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "host/screen/driver.h"
#include "screen_fixture.h"

namespace host::screen::testing {
namespace {

// A terminal whose size the test sets, recording what reaches it.
class FakeTerminal final : public Driver {
 public:
  // Puts a driver written in the test under the screen, then probes the headless driver beyond its
  // edges. The record lives in the test body and the driver only refers to it, so size, events and
  // counts stay within the test's reach after install_driver has taken the driver over. A test
  // fills the record, installs the driver, runs a window, then reads back the last grid, the
  // cursor and the counters. The later tests turn to impossible sizes, a null driver and typed
  // text.
  struct Record {
    ScreenSize size{4, 10};
    std::deque<InputEvent> events;
    int flushes = 0;
    int size_questions = 0;
    CellGrid last_grid;
    CursorPosition last_cursor;
    int beeps = 0;
  };
  explicit FakeTerminal(Record& record) : record_(record) {}

  ScreenSize size() const override {
    ++record_.size_questions;
    return record_.size;
  }
  void flush(const CellGrid& grid, CursorPosition cursor) override {
    ++record_.flushes;
    record_.last_grid = grid;
    record_.last_cursor = cursor;
  }
  void beep(std::int32_t, std::int32_t) override { ++record_.beeps; }
  InputEvent next_event() override {
    // An empty queue answers at once instead of waiting, so a run over this driver ends even when
    // a test queues too few events.
    if (record_.events.empty()) return {InputEvent::Kind::kNoMoreInput, 0};
    InputEvent event = record_.events.front();
    record_.events.pop_front();
    return event;
  }

 private:
  Record& record_;
};

// Keys the text test's handler saw.
struct KeyLog {
  std::vector<TsKey> keys;
};

KeyLog key_log;

using DriverTest = ScreenTest;

TEST_F(DriverTest, AnyDriverFitsUnderTheScreen) {
  FakeTerminal::Record terminal;
  install_driver(std::make_unique<FakeTerminal>(terminal));
  EXPECT_EQ(installed_headless(), nullptr);
  EXPECT_EQ(terminal.last_grid.rows(), 4);  // installing takes the size and flushes
  EXPECT_EQ(terminal.last_grid.cols(), 10);

  TsWindow* window = three_lines();
  ts_window_place(window, 1, 2);
  // Down moves from the first line to the second, so Enter later answers 2: answers count lines
  // from 1, and 0 is left for a run that chose nothing.
  terminal.events = {{InputEvent::Kind::kKey, TS_KEY_DOWN}};
  // The terminal grows by itself, then says so.
  terminal.events.push_back({InputEvent::Kind::kResize, 0});
  terminal.events.push_back({InputEvent::Kind::kKey, TS_KEY_ENTER});
  const int flushes_before = terminal.flushes;
  // The resize event carries no size of its own, so the 6 by 12 grid checked below can only come
  // from the screen asking the driver again.
  terminal.size = {6, 12};
  EXPECT_EQ(ts_window_run(window), 2);
  EXPECT_EQ(terminal.flushes - flushes_before, 3);  // once before each event
  EXPECT_EQ(terminal.last_grid.rows(), 6);
  // The window sits at row 1, column 2, so its third line lands on row 3 behind two blanks, padded
  // to the new width of 12.
  EXPECT_EQ(terminal.last_grid.row_text(3), "  six       ");
  EXPECT_EQ(terminal.last_cursor, (CursorPosition{2, 2, true}));
  ts_tone(1, 2);
  EXPECT_EQ(terminal.beeps, 1);
}

TEST_F(DriverTest, WildSizesFromADriverAreClamped) {
  FakeTerminal::Record terminal;
  // Tries both ends at once: the rows come down to the cap, the negative width comes up to 1.
  terminal.size = {1 << 30, -1};
  install_driver(std::make_unique<FakeTerminal>(terminal));
  EXPECT_EQ(terminal.last_grid.rows(), kMaxScreenRows);
  EXPECT_EQ(terminal.last_grid.cols(), 1);
}

TEST_F(DriverTest, NullDriverMeansAFreshHeadlessScreen) {
  install_driver(nullptr);
  ASSERT_NE(installed_headless(), nullptr);
  EXPECT_EQ(installed_headless()->size(), (ScreenSize{kDefaultRows, kDefaultCols}));
}

TEST_F(DriverTest, HeadlessViewsAreSafeOutsideTheScreen) {
  TsWindow* window = window_from("ab  ");
  ts_window_set_colours(window, 0x1F, 0, 0);
  ts_window_draw(window);
  ts_screen_update();
  EXPECT_EQ(screen().row(0), "ab" + std::string(kCols - 2, ' '));
  EXPECT_EQ(screen().row(kRows), "");
  EXPECT_EQ(screen().row(-1), "");
  // The window is four cells wide, so column 3 is its last coloured cell and column 4 is already
  // bare screen.
  EXPECT_EQ(screen().attribute(0, 3), 0x1F);
  EXPECT_EQ(screen().attribute(0, 4), kDefaultAttribute);
  EXPECT_EQ(screen().attribute(0, kCols), 0);
  EXPECT_EQ(screen().attribute(-1, 0), 0);
  EXPECT_EQ(screen().character(0, 1), 'b');
  EXPECT_EQ(screen().character(kRows, 0), '\0');
}

TEST_F(DriverTest, HeadlessTextKeysAreCharactersWithoutScanCode) {
  TsWindow* window = three_lines();
  // The log outlives a single test, so it is emptied before use. It sits at namespace scope
  // because the handler below captures nothing.
  key_log = KeyLog{};
  ts_window_set_key_handler(window, [](TsWindow*, TsKey key) -> std::int32_t {
    key_log.keys.push_back(key);
    return 0;
  });
  screen().push_text("a\xE9");
  EXPECT_EQ(ts_window_run(window), 0);
  // The byte 0xE9 must arrive as 0xE9, not sign-extended from a signed char. Nobody pushed the
  // Escape: it is how the handler sees the input run out.
  EXPECT_EQ(key_log.keys, (std::vector<TsKey>{0x61, 0xE9, TS_KEY_ESCAPE}));
}

}  // namespace
}  // namespace host::screen::testing
