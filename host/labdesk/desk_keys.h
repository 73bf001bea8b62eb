// The desk form's keys, as one table: each key, what it does and how the
// help line names it. The form's key handling, the moves between its fields
// and the help line all read it, so that a key is one row.
#ifndef HOST_LABDESK_DESK_KEYS_H
#define HOST_LABDESK_DESK_KEYS_H

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "host/labdesk/text_form.h"
#include "host/screen/function_keys.h"
#include "hostapi/text_screen.h"

namespace labdesk {

enum class DeskAction {
  kPreviousField,  // the form's own moves, made before the desk sees the key
  kNextField,
  kFind,              // the current field's lookup, the typed ID found as it stands
  kList,              // the current field's lookup as a list
  kPatientSampleOne,  // the patient's only sample at once, else the list
  kPatientSampleNew,  // the patient's samples after a new-sample line
  kToggleMarked,      // marked samples offered in lists, or left out
  kClearMessage,
  kQuit,
};

// Where a key stands on the help line.
enum class OnHelpLine {
  kShown,     // "F2 list"
  kJoined,    // with the shown key before it: "F3/F4 one/new"
  kNotShown,  // the form's own moves, and Escape
};

struct DeskKey {
  TsKey key;
  std::string_view name;  // as the help line writes it: "F2"
  DeskAction action;
  std::string_view label;  // what it does, in a word or two: "list"
  OnHelpLine help;
};

// In the help line's order.
inline constexpr std::array<DeskKey, 11> kDeskKeys = {{
    {host::screen::kKeyF2, "F2", DeskAction::kList, "list", OnHelpLine::kShown},
    {TS_KEY_ENTER, "Enter", DeskAction::kFind, "find", OnHelpLine::kShown},
    {host::screen::kKeyF3, "F3", DeskAction::kPatientSampleOne, "one", OnHelpLine::kShown},
    {host::screen::kKeyF4, "F4", DeskAction::kPatientSampleNew, "new", OnHelpLine::kJoined},
    {host::screen::kKeyF7, "F7", DeskAction::kToggleMarked, "marked", OnHelpLine::kShown},
    {host::screen::kKeyF10, "F10", DeskAction::kQuit, "quit", OnHelpLine::kShown},
    {TS_KEY_ESCAPE, "Esc", DeskAction::kClearMessage, "clear the message", OnHelpLine::kNotShown},
    {TS_KEY_UP, "Up", DeskAction::kPreviousField, "field before", OnHelpLine::kNotShown},
    {TS_KEY_BACKTAB, "Shift-Tab", DeskAction::kPreviousField, "field before",
     OnHelpLine::kNotShown},
    {TS_KEY_DOWN, "Down", DeskAction::kNextField, "next field", OnHelpLine::kNotShown},
    {TS_KEY_TAB, "Tab", DeskAction::kNextField, "next field", OnHelpLine::kNotShown},
}};

// After the keys: Escape then a digit is that function key (0 for F10), for
// terminals that send none.
inline constexpr std::string_view kFunctionKeyNote = "Esc+digit = F-key";

namespace desk_keys_detail {

// The help line written into `out` (when given); answers its length.
constexpr std::size_t write_help_line(char* out) {
  std::size_t length = 0;
  const auto put = [&](std::string_view text) {
    for (const char ch : text) {
      if (out != nullptr) out[length] = ch;
      ++length;
    }
  };
  for (std::size_t at = 0; at < kDeskKeys.size(); ++at) {
    if (kDeskKeys[at].help != OnHelpLine::kShown) continue;
    std::size_t last = at;
    while (last + 1 < kDeskKeys.size() && kDeskKeys[last + 1].help == OnHelpLine::kJoined) ++last;
    for (std::size_t key = at; key <= last; ++key) {
      if (key > at) put("/");
      put(kDeskKeys[key].name);
    }
    put(" ");
    for (std::size_t key = at; key <= last; ++key) {
      if (key > at) put("/");
      put(kDeskKeys[key].label);
    }
    put("  ");
  }
  put(kFunctionKeyNote);
  return length;
}

constexpr auto help_line_text() {
  std::array<char, write_help_line(nullptr)> text{};
  write_help_line(text.data());
  return text;
}

inline constexpr auto kHelpLineText = help_line_text();

}  // namespace desk_keys_detail

// The help line while the form waits for a key.
inline constexpr std::string_view kHelpLine(desk_keys_detail::kHelpLineText.data(),
                                            desk_keys_detail::kHelpLineText.size());

// What `key` does on the desk's form; none for a key the table lacks.
std::optional<DeskAction> desk_action(TsKey key);

// The form's moves between its fields, for its layout.
std::vector<FormMoveKey> desk_move_keys();

}  // namespace labdesk

#endif
