// The C interface over the process-wide screen. Each function reports to the
// call seam first, then ignores null or unknown handles.
#include "hostapi/text_screen.h"

#include <cstdarg>
#include <cstring>
#include <memory>
#include <string_view>

#include "host/screen/call_seam.h"
#include "host/screen/export.h"
#include "host/screen/process_screen.h"
#include "host/screen/va_list_arguments.h"

namespace {

using host::screen::Menu;
using host::screen::process_screen;
using host::screen::Window;

// Handles are looked up in the process screen on each call and not cast, which is how an unknown
// one comes out as null.
Window* window_of(const TsWindow* handle) {
  return process_screen().find_window(handle);
}

// Runs `action` on the window if the handle names one.
template <typename Action>
void with_window(const char* operation, TsWindow* handle, Action action) {
  // The observer's answer is dropped here, so a request to fail has no effect on operations that
  // go through this helper. Those that honour it call observe_call themselves. The call is
  // reported even when the handle names no window.
  host::screen::observe_call(operation);
  if (Window* window = window_of(handle)) action(*window);
}

}  // namespace

extern "C" {

// When the observer asks for a failure the caller gets null and no menu is created.
LABHOST_SCREEN_API TsMenu* ts_menu_new(void) {
  if (host::screen::observe_call("ts_menu_new")) return nullptr;
  return process_screen().create_menu();
}

// Returns 0 when the menu is not broken after the call and 1 otherwise. The result is read from
// the menu's state, which is where a requested failure and a null format are recorded too.
LABHOST_SCREEN_API int32_t ts_menu_append(TsMenu* handle, const char* format, ...) {
  const bool fail = host::screen::observe_call("ts_menu_append");
  Menu* menu = process_screen().find_menu(handle);
  // With no menu there is nothing to mark broken and no error text to pass on, so this failure
  // returns 1 without noting a definition error.
  if (menu == nullptr) return 1;
  if (fail) {
    menu->mark_broken("failed on request of the call observer");
  } else if (format == nullptr) {
    menu->mark_broken("null definition text");
  } else {
    std::va_list arguments;
    // The supplier is given the address of this list, so append has to take its arguments before
    // va_end.
    va_start(arguments, format);
    host::screen::VaListArguments supplier(&arguments);
    menu->append(std::string_view(format, std::strlen(format)), supplier);
    va_end(arguments);
  }
  if (menu->state() != Menu::State::kBroken) return 0;
  // The reason is handed to the screen as well, apart from the menu that failed.
  process_screen().note_definition_error(menu->error());
  return 1;
}

LABHOST_SCREEN_API void ts_menu_finish(TsMenu* handle) {
  host::screen::observe_call("ts_menu_finish");
  if (Menu* menu = process_screen().find_menu(handle)) menu->finish();
}

LABHOST_SCREEN_API TsWindow* ts_window_new(TsMenu* handle) {
  const bool fail = host::screen::observe_call("ts_window_new");
  // Ownership is taken before any check, so the menu is freed on the early return too. The handle
  // is used up whether or not a window results, and a caller cannot finish the menu afterwards and
  // try again.
  std::unique_ptr<Menu> menu = process_screen().take_menu(handle);
  // Only a menu that went through ts_menu_finish and is in the finished state becomes a window;
  // one still being built or broken gives null.
  if (fail || !menu || menu->state() != Menu::State::kFinished) return nullptr;
  return process_screen().create_window(std::move(menu));
}

LABHOST_SCREEN_API void ts_window_close(TsWindow* handle) {
  with_window("ts_window_close", handle,
              [](Window& window) { process_screen().close_window(window); });
}

LABHOST_SCREEN_API void ts_window_set_wrap(TsWindow* handle, int32_t on) {
  // Any nonzero value turns wrapping on, so -1 counts the same as 1.
  with_window("ts_window_set_wrap", handle, [on](Window& window) { window.wrap = on != 0; });
}

LABHOST_SCREEN_API void ts_window_set_save_under(TsWindow* handle, int32_t on) {
  with_window("ts_window_set_save_under", handle,
              [on](Window& window) { window.save_under = on != 0; });
}

LABHOST_SCREEN_API void ts_window_attach(TsWindow* handle, const TsStockItem* item) {
  with_window("ts_window_attach", handle, [item](Window& window) { window.attach(item); });
}

LABHOST_SCREEN_API void ts_window_set_key_handler(TsWindow* handle, TsKeyHandler handler) {
  with_window("ts_window_set_key_handler", handle,
              [handler](Window& window) { window.key_handler = handler; });
}

LABHOST_SCREEN_API void ts_window_place(TsWindow* handle, int32_t row, int32_t column) {
  with_window("ts_window_place", handle,
              [row, column](Window& window) { window.place(row, column); });
}

LABHOST_SCREEN_API void ts_window_set_width(TsWindow* handle, int32_t columns) {
  with_window("ts_window_set_width", handle,
              [columns](Window& window) { window.set_width(columns); });
}

LABHOST_SCREEN_API void ts_window_set_colours(TsWindow* handle, uint8_t lines, uint8_t frame,
                                              uint8_t prompt) {
  // Sets three of the colours and leaves colours.current as it was; ts_window_set_colour4 sets
  // that one.
  with_window("ts_window_set_colours", handle, [=](Window& window) {
    window.colours.lines = lines;
    window.colours.frame = frame;
    window.colours.prompt = prompt;
  });
}

LABHOST_SCREEN_API void ts_window_set_colour4(TsWindow* handle, uint8_t current_line) {
  with_window("ts_window_set_colour4", handle,
              [current_line](Window& window) { window.colours.current = current_line; });
}

LABHOST_SCREEN_API void ts_window_set_title(TsWindow* handle, const char* title) {
  with_window("ts_window_set_title", handle, [title](Window& window) { window.set_title(title); });
}

LABHOST_SCREEN_API void ts_window_set_line(TsWindow* handle, const char* text, int32_t line) {
  with_window("ts_window_set_line", handle,
              [text, line](Window& window) { window.set_line(line, text); });
}

LABHOST_SCREEN_API const char* ts_window_line(TsWindow* handle, int32_t line) {
  host::screen::observe_call("ts_window_line");
  const Window* window = window_of(handle);
  // An unknown handle reads as an empty string, not null, so callers can use the result without a
  // check.
  return window != nullptr ? window->line_text(line) : "";
}

LABHOST_SCREEN_API void ts_window_limit_lines(TsWindow* handle, int32_t count) {
  // A failing limit leaves every line visible, as a library that cannot
  // shrink the window would.
  if (host::screen::observe_call("ts_window_limit_lines")) return;
  // Written out instead of using with_window because the observer's answer decides whether the
  // limit is applied.
  if (Window* window = window_of(handle)) window->limit_lines(count);
}

LABHOST_SCREEN_API void ts_window_set_prompt(TsWindow* handle, const char* text) {
  with_window("ts_window_set_prompt", handle,
              [text](Window& window) { process_screen().set_prompt(window, text); });
}

LABHOST_SCREEN_API void ts_window_set_current(TsWindow* handle, int32_t line) {
  with_window("ts_window_set_current", handle,
              [line](Window& window) { process_screen().set_current(window, line); });
}

LABHOST_SCREEN_API int32_t ts_window_current(TsWindow* handle) {
  host::screen::observe_call("ts_window_current");
  const Window* window = window_of(handle);
  // The 0 for an unknown handle looks the same as a current() of 0.
  return window != nullptr ? window->current() : 0;
}

LABHOST_SCREEN_API void ts_window_draw(TsWindow* handle) {
  with_window("ts_window_draw", handle, [](Window& window) { process_screen().draw(window); });
}

LABHOST_SCREEN_API void ts_window_repaint(TsWindow* handle) {
  with_window("ts_window_repaint", handle,
              [](Window& window) { process_screen().repaint(window); });
}

LABHOST_SCREEN_API void ts_screen_update(void) {
  host::screen::observe_call("ts_screen_update");
  process_screen().update();
}

LABHOST_SCREEN_API void ts_window_scroll_left(TsWindow* handle, int32_t columns) {
  // Left is a negative scroll: 5 columns become -5. The product is 64 bits wide, so the lowest
  // int32_t, -2147483648, becomes 2147483648 where a 32-bit negation would overflow.
  with_window("ts_window_scroll_left", handle,
              [columns](Window& window) { process_screen().scroll(window, -1LL * columns); });
}

LABHOST_SCREEN_API void ts_window_scroll_right(TsWindow* handle, int32_t columns) {
  with_window("ts_window_scroll_right", handle,
              [columns](Window& window) { process_screen().scroll(window, columns); });
}

LABHOST_SCREEN_API int32_t ts_window_run(TsWindow* handle) {
  host::screen::observe_call("ts_window_run");
  Window* window = window_of(handle);
  // An unknown handle returns 0 at once, without running anything.
  return window != nullptr ? process_screen().run(*window) : 0;
}

LABHOST_SCREEN_API void ts_window_set_answer(TsWindow* handle, int32_t answer) {
  // Only stores the answer; ending the run is a separate request through ts_window_end_run.
  with_window("ts_window_set_answer", handle,
              [answer](Window& window) { window.run.answer = answer; });
}

LABHOST_SCREEN_API void ts_window_end_run(TsWindow* handle) {
  with_window("ts_window_end_run", handle, [](Window& window) {
    // Sets a flag and does not stop the run itself. Outside a run the call does nothing, so it
    // leaves no request behind for a later one.
    if (window.run.running) window.run.end_requested = true;
  });
}

LABHOST_SCREEN_API int32_t ts_key_char(TsKey key) {
  host::screen::observe_call("ts_key_char");
  // Keeps the low byte, giving 0 to 255: a key of 0x0141 gives 0x41, which is 65. Keys that differ
  // only above that byte, as F1 to F8 do in key_from_curses with their steps of 0x100, give the
  // same result.
  return static_cast<int32_t>(key & 0xFF);
}

LABHOST_SCREEN_API void ts_tone(int32_t tone, int32_t duration) {
  host::screen::observe_call("ts_tone");
  process_screen().tone(tone, duration);
}

}  // extern "C"
