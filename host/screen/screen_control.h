// The host side of the text screen in C++: choosing the driver, the layout
// and its view, the window on top, window details and click handlers. What
// only tests ask for is in the test-only screen (tests/screen_testing).
#ifndef HOST_SCREEN_SCREEN_CONTROL_H
#define HOST_SCREEN_SCREEN_CONTROL_H

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "host/screen/driver.h"
#include "host/screen/export.h"
#include "host/screen/headless_driver.h"
#include "host/screen/screen_limits.h"
#include "host/screen/screen_view.h"
#include "host/screen/window_info.h"
#include "hostapi/text_screen.h"

namespace host::screen {

// The screen takes the driver's size, re-renders its windows and flushes.
// A null driver means a fresh headless 80x25 one.
LABHOST_SCREEN_API void install_driver(std::unique_ptr<Driver> driver);
// Installs a new headless driver (size clamped to the screen limits) and
// answers it; the reference holds until another driver is installed.
LABHOST_SCREEN_API HeadlessDriver& use_headless(int rows = kDefaultRows, int cols = kDefaultCols);
// The installed driver if it is a headless one, else null.
LABHOST_SCREEN_API HeadlessDriver* installed_headless();

// The size the program lays its screen out for (labdesk: 25 rows of 80). Set,
// the screen is composed at that size and shown through a view: centred on a
// larger terminal; on a smaller one following the cursor, with the pinned rows
// always in it. nullopt goes back to composing at the terminal's size.
LABHOST_SCREEN_API void set_layout_size(std::optional<ScreenSize> size);
// Rows of the layout a smaller terminal always shows, the most wanted first;
// the cursor's row comes before them all.
LABHOST_SCREEN_API void pin_rows(std::vector<int> rows);

// A window kept on top is composited after all others and after what closed
// windows left; it does not take the cursor from the others.
LABHOST_SCREEN_API void keep_on_top(const TsWindow* window, bool on_top);

LABHOST_SCREEN_API WindowInfo window_info(const TsWindow* window);

// While the window runs, a click on one of its lines goes to `handler` (the
// line, from 0) instead of being made into keys; an answer of false lets the
// run make the keys all the same. An empty handler takes the hook away. The
// handler may end the run (ts_window_end_run) as a key handler may.
LABHOST_SCREEN_API void set_click_handler(TsWindow* window, std::function<bool(int line)> handler);

}  // namespace host::screen

#endif
