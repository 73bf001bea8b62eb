// Reading the desk's key table.
#include "host/labdesk/desk_keys.h"

namespace labdesk {
namespace {

// Reads the key table row by row for the form's key handling and its field moves, after two
// compile-time checks have stopped any build whose table breaks its rules.
constexpr bool each_key_once() {
  for (std::size_t i = 0; i < kDeskKeys.size(); ++i) {
    for (std::size_t j = i + 1; j < kDeskKeys.size(); ++j) {
      if (kDeskKeys[i].key == kDeskKeys[j].key) return false;
    }
  }
  return true;
}
// write_help_line begins a group at a shown row and takes in the joined rows right after it, so a
// joined row that came first or after a hidden one would be missing from the help line. F4 passes
// because F3 stands before it.
constexpr bool joined_after_shown() {
  for (std::size_t i = 0; i < kDeskKeys.size(); ++i) {
    if (kDeskKeys[i].help == OnHelpLine::kJoined &&
        (i == 0 || kDeskKeys[i - 1].help == OnHelpLine::kNotShown)) {
      return false;
    }
  }
  return true;
}
static_assert(each_key_once(), "a key has one action");
static_assert(joined_after_shown(), "a joined key follows one the help line shows");

}  // namespace

// The first match is the only one, as each_key_once holds.
std::optional<DeskAction> desk_action(TsKey key) {
  for (const DeskKey& entry : kDeskKeys) {
    if (entry.key == key) return entry.action;
  }
  return std::nullopt;
}

// One move may have several keys: Up and Shift-Tab both give kPreviousField, in table order.
std::vector<FormMoveKey> desk_move_keys() {
  std::vector<FormMoveKey> moves;
  for (const DeskKey& entry : kDeskKeys) {
    if (entry.action == DeskAction::kPreviousField) {
      moves.push_back({entry.key, FormMove::kPreviousField});
    } else if (entry.action == DeskAction::kNextField) {
      moves.push_back({entry.key, FormMove::kNextField});
    }
  }
  return moves;
}

}  // namespace labdesk
