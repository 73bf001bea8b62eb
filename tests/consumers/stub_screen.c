/* The stub host's text screen: every function hostapi/text_screen.h
 * declares, none of which makes a menu or a window. */
#include <stddef.h>
#include <stdint.h>

#include "hostapi/text_screen.h"

/* Stubs ignore what they are given. */
#pragma GCC diagnostic ignored "-Wunused-parameter"

enum { kFailed = 1 }; /* any non-zero answer is a failure to the library */

/* Gives the library a screen to bind to that never shows anything. Both constructors answer NULL,
   appending to a menu fails, and the functions without a result do nothing. No state is kept
   between calls, so they may come in any order and with a null window or menu. */
const TsStockItem ts_stock_frame = {1};
const TsStockItem ts_stock_cursor_bar = {2};
const TsStockItem ts_stock_display_field = {3};

TsMenu* ts_menu_new(void) {
  return NULL;
}
int32_t ts_menu_append(TsMenu* menu, const char* format, ...) {
  return kFailed;
}
void ts_menu_finish(TsMenu* menu) {}
TsWindow* ts_window_new(TsMenu* menu) {
  return NULL;
}
void ts_window_close(TsWindow* w) {}
void ts_window_set_wrap(TsWindow* w, int32_t on) {}
void ts_window_set_save_under(TsWindow* w, int32_t on) {}
void ts_window_attach(TsWindow* w, const TsStockItem* item) {}
void ts_window_set_key_handler(TsWindow* w, TsKeyHandler handler) {}
void ts_window_place(TsWindow* w, int32_t row, int32_t column) {}
void ts_window_set_width(TsWindow* w, int32_t columns) {}
void ts_window_set_colours(TsWindow* w, uint8_t lines, uint8_t frame, uint8_t prompt) {}
void ts_window_set_colour4(TsWindow* w, uint8_t current_line) {}
void ts_window_set_title(TsWindow* w, const char* title) {}
void ts_window_set_line(TsWindow* w, const char* text, int32_t line) {}
/* An empty string and not NULL, so that a caller can read the result as text without a check. */
const char* ts_window_line(TsWindow* w, int32_t line) {
  return "";
}
void ts_window_limit_lines(TsWindow* w, int32_t count) {}
void ts_window_set_prompt(TsWindow* w, const char* text) {}
void ts_window_set_current(TsWindow* w, int32_t line) {}
int32_t ts_window_current(TsWindow* w) {
  return 0;
}
void ts_window_draw(TsWindow* w) {}
void ts_window_repaint(TsWindow* w) {}
void ts_screen_update(void) {}
void ts_window_scroll_left(TsWindow* w, int32_t columns) {}
void ts_window_scroll_right(TsWindow* w, int32_t columns) {}
/* Returns at once without waiting for a key, so a program linked with this stub cannot hang here. */
int32_t ts_window_run(TsWindow* w) {
  return 0;
}
void ts_window_set_answer(TsWindow* w, int32_t answer) {}
void ts_window_end_run(TsWindow* w) {}
/* The one function here that uses its argument: it keeps the low byte of the key, so 0x141 gives
   0x41, which is 65. */
int32_t ts_key_char(TsKey key) {
  return (int32_t)(key & 0xFF);
}
void ts_tone(int32_t tone, int32_t duration) {}
