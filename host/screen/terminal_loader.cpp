// Loads and checks liblabhost_terminal.so, once per process.
#include "host/screen/terminal_loader.h"

#include "host/module/lazy_module.h"
#include "host/screen/terminal_module.h"

namespace host::screen {
namespace {

// An address of the screen's own, found by dladdr: hidden, so that no
// program's copy of an exported function can stand in for it.
const char screen_anchor = 0;

}  // namespace

const LabhostCursesFunctions* curses_functions(std::string& error) {
  const auto* table = static_cast<const LabhostCursesFunctions*>(host::module::load_beside(
      &screen_anchor, LABHOST_TERMINAL_MODULE_FILE, LABHOST_TERMINAL_MODULE_ENTRY, error));
  if (table == nullptr) return nullptr;
  if (table->layout != LABHOST_TERMINAL_MODULE_LAYOUT) {
    error =
        std::string(LABHOST_TERMINAL_MODULE_FILE) + " is not the terminal module of this screen";
    return nullptr;
  }
  return table;
}

}  // namespace host::screen
