// A menu's definition state. Appends to a finished or broken menu break it,
// so a misuse shows up as a window that cannot be made.
#include "host/screen/menu.h"

#include <iterator>
#include <utility>

namespace host::screen {

bool Menu::append(std::string_view format, ArgumentSupplier& arguments) {
  if (state_ == State::kBroken) return false;
  if (state_ == State::kFinished) {
    mark_broken("append after the menu was finished");
    return false;
  }
  DefinitionResult result = read_menu_definition(format, arguments, position_);
  if (!result.ok) {
    mark_broken(std::move(result.error));
    return false;
  }
  items_.insert(items_.end(), std::make_move_iterator(result.items.begin()),
                std::make_move_iterator(result.items.end()));
  position_ = result.end;
  return true;
}

void Menu::mark_broken(std::string reason) {
  state_ = State::kBroken;
  error_ = std::move(reason);
}

void Menu::finish() {
  if (state_ == State::kOpen) state_ = State::kFinished;
}

}  // namespace host::screen
