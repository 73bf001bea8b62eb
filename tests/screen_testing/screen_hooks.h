// The screen's controls that only tests use: the call observer that can make
// the C calls fail, a reset between test cases, the leak counts and queries
// of what the screen holds. Only the test-only screen library defines them;
// the shipped one exports none of them.
#ifndef TESTS_SCREEN_TESTING_SCREEN_HOOKS_H
#define TESTS_SCREEN_TESTING_SCREEN_HOOKS_H

#include <cstddef>
#include <optional>
#include <string>

#include "host/screen/export.h"
#include "host/screen/screen_view.h"
#include "hostapi/text_screen.h"

namespace host::screen {

// Sees every C call first, by its name ("ts_menu_new", ...); answering true
// fails it as host/screen/call_seam.h says. Null: every call goes on.
using CallObserver = bool (*)(const char* operation);
LABHOST_SCREEN_API void set_call_observer(CallObserver observer);

// Closes every window and frees every menu, and goes back to a fresh headless
// 80x25 screen with no observer (and the keys LABHOST_SCREEN_KEYS names, as
// at the start). Refused (false) from inside a running window.
LABHOST_SCREEN_API bool reset();

LABHOST_SCREEN_API std::size_t open_window_count();
// Menus made and not yet handed to a window.
LABHOST_SCREEN_API std::size_t live_menu_count();

// The layout cell a terminal cell shows; none outside the layout.
LABHOST_SCREEN_API std::optional<LayoutPoint> layout_point(int row, int col);
// The window's line drawn at a cell of the screen, as a click there finds it
// (none: not drawn there, on its frame or prompt line, or an unknown window).
LABHOST_SCREEN_API std::optional<int> line_at_cell(const TsWindow* window, int row, int col);
// Why the last menu that broke could not be read ("" if none has).
LABHOST_SCREEN_API std::string last_definition_error();

}  // namespace host::screen

#endif
