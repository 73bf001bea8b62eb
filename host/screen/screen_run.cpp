// The screen core's run loop: flush, wait for input, let the key handler see
// each key first, then apply the library's own keys.
#include "host/screen/screen.h"

namespace host::screen {
namespace {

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

std::int32_t Screen::run(Window& window) {
  if (window.run.running) return 0;  // already running further down the stack
  if (!window.drawn) draw(window);
  const RunningScope scope(window, active_runs_);
  // The window stays alive throughout: closing a running window is refused.
  for (;;) {
    flush(window.cursor_position(size()));
    const InputEvent event = driver_->next_event();
    if (event.kind == InputEvent::Kind::kResize) {
      take_composition_size();
      continue;
    }
    const bool input_over = event.kind == InputEvent::Kind::kNoMoreInput;
    const TsKey key = input_over ? TsKey{TS_KEY_ESCAPE} : event.key;
    bool consumed = false;
    if (window.key_handler != nullptr) consumed = window.key_handler(window.handle(), key) != 0;
    if (window.run.end_requested) return window.run.answer;
    std::int32_t answer = 0;
    if (!consumed && default_key(window, key, answer)) return answer;
    // Nothing will ever come again, whatever the handler made of the Escape.
    if (input_over) return 0;
  }
}

}  // namespace host::screen
