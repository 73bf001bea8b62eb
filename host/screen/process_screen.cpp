// The process-wide screen and observer, in the module's one state record.
#include "host/screen/process_screen.h"

#include <utility>

#include "host/screen/environment_keys.h"

namespace host::screen {
namespace {

// Holds one lazily created Screen and one observer pointer, so callers of process_screen share the
// same menus, windows and driver until replace_process_screen swaps the screen.
struct ProcessState {
  std::unique_ptr<Screen> screen;
  CallObserver observer = nullptr;
};

ProcessState process_state;

}  // namespace

Screen& process_screen() {
  if (!process_state.screen) {
    process_state.screen = std::make_unique<Screen>(headless_driver_from_environment());
  }
  return *process_state.screen;
}

bool replace_process_screen(std::unique_ptr<Driver> driver) {
  if (process_state.screen && process_state.screen->running()) return false;
  // Destroys the old screen with its menus, windows and driver, so references obtained from it
  // earlier must not be used afterwards.
  process_state.screen = std::make_unique<Screen>(std::move(driver));
  return true;
}

void set_process_observer(CallObserver observer) {
  process_state.observer = observer;
}

bool observe_call(const char* operation) {
  return process_state.observer != nullptr && process_state.observer(operation);
}

}  // namespace host::screen
