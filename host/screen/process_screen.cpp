// The process-wide screen, in the module's one state record.
#include "host/screen/process_screen.h"

#include <utility>

#include "host/screen/environment_keys.h"

namespace host::screen {
namespace {

struct ProcessState {
  std::unique_ptr<Screen> screen;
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

}  // namespace host::screen
