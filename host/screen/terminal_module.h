// The functions of liblabhost_terminal.so, the terminal driver over ncurses
// (ncurses_driver.h): labdesk loads it from beside the screen library when
// it takes over a terminal (host/module/lazy_module.h), so that a scripted
// lookup, which never draws on one, maps neither ncurses nor terminfo.
#ifndef HOST_SCREEN_TERMINAL_MODULE_H
#define HOST_SCREEN_TERMINAL_MODULE_H

#include <memory>
#include <string>

#include "host/screen/driver.h"

namespace host::screen {

// Bumped whenever TerminalFunctions changes; a module of another layout is refused.
inline constexpr int kTerminalModuleLayout = 1;
inline constexpr char kTerminalModuleFile[] = "liblabhost_terminal.so";
inline constexpr char kTerminalModuleEntry[] = "labhost_terminal_functions";

struct TerminalFunctions {
  int layout;  // kTerminalModuleLayout
  // NcursesDriver::open, reporting the mouse when `mouse`.
  std::unique_ptr<Driver> (*open)(const std::string& host_charset, std::string& error, bool mouse);
};

}  // namespace host::screen

#endif
