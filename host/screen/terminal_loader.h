// liblabhost_terminal.so, curses' functions for the ncurses driver, loaded
// when the driver first takes over a terminal from where the screen's
// modules lie (host/module/lazy_module.h): beside the screen library, or,
// in a program that holds the screen itself, in its install's module folder.
#ifndef HOST_SCREEN_TERMINAL_LOADER_H
#define HOST_SCREEN_TERMINAL_LOADER_H

#include <string>

struct LabhostCursesFunctions;

namespace host::screen {

// The module's table, loaded and checked once per process; null, with why
// in `error`, when it is missing, unloadable or of another layout.
const LabhostCursesFunctions* curses_functions(std::string& error);

}  // namespace host::screen

#endif
