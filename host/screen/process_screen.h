// The one screen of the process, shared by the C interface and the host-side
// C++ API.
#ifndef HOST_SCREEN_PROCESS_SCREEN_H
#define HOST_SCREEN_PROCESS_SCREEN_H

#include <memory>

#include "host/screen/driver.h"
#include "host/screen/screen.h"

namespace host::screen {

// Created on first use over a default headless screen, holding the keys
// LABHOST_SCREEN_KEYS names (environment_keys.h).
Screen& process_screen();
// A fresh screen over `driver`; refused (false) while a window runs, since
// the run loop is still using the present one.
bool replace_process_screen(std::unique_ptr<Driver> driver);

}  // namespace host::screen

#endif
