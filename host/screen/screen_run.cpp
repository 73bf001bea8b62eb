// The screen core's run loop: flush, wait for input, let the key handler see
// each key first, then apply the library's own keys. The mouse is turned into
// the same keys, so a window's handler (a pick list's) needs to know nothing
// of it.
#include <cstdlib>

#include "host/screen/screen.h"
#include "host/screen/screen_view.h"
#include "host/screen/window_cells.h"

namespace host::screen {
namespace {

// Up or Down presses for one notch of the wheel.
constexpr int kWheelStepLines = 3;

// Marks a window as running for the span of a run, however the run ends.
class RunningScope {
 public:
  RunningScope(Window& window, int& active_runs) : window_(window), active_runs_(active_runs) {
    window_.run.running = true;
    window_.run.end_requested = false;
    ++active_runs_;
  }
  ~RunningScope() {
    window_.run.running = false;
    --active_runs_;
  }
  RunningScope(const RunningScope&) = delete;
  RunningScope& operator=(const RunningScope&) = delete;

 private:
  Window& window_;
  int& active_runs_;
};

}  // namespace

bool Screen::default_key(Window& window, TsKey key, std::int32_t& answer) {
  switch (key) {
    case TS_KEY_UP:
    case TS_KEY_DOWN:
    case TS_KEY_TAB:
    case TS_KEY_BACKTAB: {
      const int step = (key == TS_KEY_UP || key == TS_KEY_BACKTAB) ? -1 : 1;
      if (const auto left = window.move_cursor(step)) {
        cursor_moved(window, *left);
      }
      return false;
    }
    case TS_KEY_ESCAPE:
      answer = 0;
      return true;
    case TS_KEY_ENTER:
      window.run.answer = window.current() + 1;
      answer = window.run.answer;
      return true;
    default:
      return false;
  }
}

bool Screen::deliver_key(Window& window, TsKey key, std::int32_t& answer) {
  bool consumed = false;
  if (window.key_handler != nullptr) consumed = window.key_handler(window.handle(), key) != 0;
  if (window.run.end_requested) {
    answer = window.run.answer;
    return true;
  }
  return !consumed && default_key(window, key, answer);
}

bool Screen::walk_to_line(Window& window, int line, std::int32_t& answer) {
  const TsKey key = line < window.current() ? TS_KEY_UP : TS_KEY_DOWN;
  // A handler may move the cursor its own way: never more presses than the
  // distance, and none once the cursor stops.
  for (int presses = std::abs(line - window.current()); presses > 0; --presses) {
    const int before = window.current();
    if (deliver_key(window, key, answer)) return true;
    if (window.current() == line || window.current() == before) return false;
  }
  return false;
}

bool Screen::covered_above(const Window& window, int row, int col) const {
  for (auto above = windows_.upper_bound(reinterpret_cast<std::uintptr_t>(window.handle()));
       above != windows_.end(); ++above) {
    const WindowImage& image = above->second->image;
    const Rect area{image.top, image.left, image.cells.rows(), image.cells.cols()};
    if (above->second->drawn && area.contains(row, col)) return true;
  }
  return false;
}

bool Screen::deliver_mouse(Window& window, const MouseEvent& mouse, std::int32_t& answer) {
  // The wheel scrolls wherever it turns.
  switch (mouse.action) {
    case MouseEvent::Action::kWheelUp:
    case MouseEvent::Action::kWheelDown: {
      const TsKey key = mouse.action == MouseEvent::Action::kWheelUp ? TS_KEY_UP : TS_KEY_DOWN;
      for (int press = 0; press < kWheelStepLines; ++press) {
        if (deliver_key(window, key, answer)) return true;
      }
      return false;
    }
    case MouseEvent::Action::kClick:
    case MouseEvent::Action::kDoubleClick:
      break;
  }
  const std::optional<LayoutPoint> point = layout_point(mouse.row, mouse.col);
  if (!point || covered_above(window, point->row, point->col)) return false;
  const std::optional<int> line = line_at(window, size(), point->row, point->col);
  if (!line) return false;
  if (window.click_handler && window.click_handler(*line)) {
    if (!window.run.end_requested) return false;
    answer = window.run.answer;
    return true;
  }
  if (*line != window.current()) {
    if (walk_to_line(window, *line, answer)) return true;
    // A click moves; a double click chooses the line once it got there.
    if (mouse.action != MouseEvent::Action::kDoubleClick || *line != window.current()) return false;
  }
  return deliver_key(window, TS_KEY_ENTER, answer);
}

std::int32_t Screen::run(Window& window) {
  if (window.run.running) return 0;  // already running further down the stack
  if (!window.drawn) draw(window);
  const RunningScope scope(window, active_runs_);
  // The window stays alive throughout: closing a running window is refused.
  for (;;) {
    flush(window.cursor_position(size()));
    const InputEvent event = driver_->next_event();
    std::int32_t answer = 0;
    switch (event.kind) {
      case InputEvent::Kind::kResize:
        take_composition_size();
        break;
      case InputEvent::Kind::kMouse:
        if (deliver_mouse(window, event.mouse, answer)) return answer;
        break;
      case InputEvent::Kind::kKey:
        if (deliver_key(window, event.key, answer)) return answer;
        break;
      case InputEvent::Kind::kNoMoreInput:
        // The handler still sees an Escape; nothing will ever come again,
        // whatever it made of it.
        deliver_key(window, TS_KEY_ESCAPE, answer);
        return answer;
    }
  }
}

}  // namespace host::screen
