// liblabhost_terminal.so: the terminal driver, with ncurses behind it.
#include "host/screen/terminal_module.h"

#include "host/screen/ncurses_driver.h"

namespace {

// Gives a loader one C entry point that returns a constant table with a layout number and a
// function pointer. Calling through the pointer opens the ncurses driver, with the plain bool
// turned into the driver's own mouse setting.
std::unique_ptr<host::screen::Driver> open_terminal(const std::string& host_charset,
                                                    std::string& error, bool mouse) {
  return host::screen::NcursesDriver::open(
      host_charset, error,
      mouse ? host::screen::MouseReporting::kOn : host::screen::MouseReporting::kOff);
}

constexpr host::screen::TerminalFunctions kFunctions{host::screen::kTerminalModuleLayout,
                                                     open_terminal};

}  // namespace

// C linkage keeps the symbol unmangled, so it can be looked up by the name in
// kTerminalModuleEntry.
extern "C" __attribute__((visibility("default"))) const host::screen::TerminalFunctions*
labhost_terminal_functions() {
  return &kFunctions;
}
