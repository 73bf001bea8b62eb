// A menu being defined: the items its appends produced and whether it can
// still take appends or become a window.
#ifndef HOST_SCREEN_MENU_H
#define HOST_SCREEN_MENU_H

#include <string>
#include <string_view>
#include <vector>

#include "host/screen/argument_supplier.h"
#include "host/screen/menu_definition.h"

namespace host::screen {

class Menu {
 public:
  enum class State { kOpen, kFinished, kBroken };

  // False (and the menu broken) for an unreadable text or when the menu is
  // not open any more; `error` then says why.
  bool append(std::string_view format, ArgumentSupplier& arguments);
  void mark_broken(std::string reason);
  // Only an open menu becomes finished; a second finish changes nothing.
  void finish();

  State state() const { return state_; }
  const std::string& error() const { return error_; }
  const std::vector<MenuItem>& items() const { return items_; }

 private:
  State state_ = State::kOpen;
  std::vector<MenuItem> items_;
  DefinitionPosition position_;
  std::string error_;
};

}  // namespace host::screen

#endif
