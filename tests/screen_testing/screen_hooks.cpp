// The test-only screen's seam and controls, over the same process-wide
// screen as the shipped library's code.
#include "screen_testing/screen_hooks.h"

#include "host/screen/call_seam.h"
#include "host/screen/environment_keys.h"
#include "host/screen/process_screen.h"
#include "host/screen/window_cells.h"

namespace host::screen {
namespace {

// Shared by the whole process: set_call_observer and reset write it, observe_call reads it.
struct HooksState {
  CallObserver observer = nullptr;
};

HooksState hooks_state;

}  // namespace

// With no observer set the answer is false, so the C call goes on; the null test must come first.
bool observe_call(const char* operation) {
  return hooks_state.observer != nullptr && hooks_state.observer(operation);
}

void set_call_observer(CallObserver observer) {
  hooks_state.observer = observer;
}

// The screen is replaced first: when that is refused, the observer stays set and false comes back.
bool reset() {
  if (!replace_process_screen(headless_driver_from_environment())) return false;
  hooks_state.observer = nullptr;
  return true;
}

std::size_t open_window_count() {
  return process_screen().window_count();
}

std::size_t live_menu_count() {
  return process_screen().menu_count();
}

std::optional<LayoutPoint> layout_point(int row, int col) {
  return process_screen().layout_point(row, col);
}

// The handle is looked up among the screen's windows, so an unknown one gives none before line_at
// needs a window.
std::optional<int> line_at_cell(const TsWindow* handle, int row, int col) {
  Screen& screen = process_screen();
  const Window* window = screen.find_window(handle);
  if (window == nullptr) return std::nullopt;
  return line_at(*window, screen.size(), row, col);
}

std::string last_definition_error() {
  return process_screen().last_definition_error();
}

}  // namespace host::screen
