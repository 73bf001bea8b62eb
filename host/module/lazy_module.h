// A heavy part of a host library (ICU, libsodium, ncurses, libpq) kept in a
// module of its own, so that a process that never needs it never maps,
// relocates or pages it in: the library loads the module on first need.
//
// A module exports one function, `entry`, answering a table of C functions
// over the library it wraps, beginning with the layout it was built with
// (an int), for the caller to check. Module and caller come from one build;
// no C++ type, exception or allocation crosses between them, so a program
// that carries its own C++ runtime loads a module like any other.
#ifndef HOST_MODULE_LAZY_MODULE_H
#define HOST_MODULE_LAZY_MODULE_H

#include <string>

namespace host::module {

// The table `entry` of `file` answers. The file is looked for only in the
// folder of the shared library that holds `anchor` (an address of its
// code), or, where the program itself holds that code, in the folder where
// the install puts the modules, seen from the program's own file; never in
// the current folder or a path the environment or argv[0] chooses;
// loaded once per process and kept for its life. Null, with the reason in
// `error`, when it cannot be found or loaded, or has no `entry`.
const void* load_beside(const void* anchor, const char* file, const char* entry,
                        std::string& error);

}  // namespace host::module

#endif
