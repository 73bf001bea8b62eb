/* The text-screen library: menus, windows over menus, a key handler hook,
 * prompt lines and a tone. The host draws its own screens with it and the
 * lookups draw their pick lists and messages with it. Declarations only. */
#ifndef HOSTAPI_TEXT_SCREEN_H
#define HOSTAPI_TEXT_SCREEN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TsMenu TsMenu;     /* a menu being defined; owned by its window once one is made */
typedef struct TsWindow TsWindow; /* a window over a menu */

/* Key codes: scan code in the high byte, character in the low byte. */
typedef uint32_t TsKey;
enum {
  TS_KEY_ENTER = 0x1C0D,
  TS_KEY_SELECT2 = 0x4606, /* second selection key */
  TS_KEY_ESCAPE = 0x011B,
  TS_KEY_UP = 0x4800,
  TS_KEY_DOWN = 0x5000,
  TS_KEY_PGUP = 0x4900,
  TS_KEY_PGDN = 0x5100,
  TS_KEY_HOME = 0x4700,
  TS_KEY_END = 0x4F00,
  TS_KEY_LEFT = 0x4B00,
  TS_KEY_RIGHT = 0x4D00,
  TS_KEY_BACKSPACE = 0x0E08,
  TS_KEY_INSERT = 0x5200,
  TS_KEY_DELETE = 0x5300,
  TS_KEY_TAB = 0x0F09,
  TS_KEY_BACKTAB = 0x0F00
};

/* A key handler sees every key before the library does: 1 = consumed,
 * 0 = let the library handle it (Up/Down and Tab/Shift-Tab move the cursor
 * one line, Escape ends the run with answer 0, Enter ends it with the current
 * line's number plus one). */
typedef int32_t (*TsKeyHandler)(TsWindow* window, TsKey key);

/* Stock items attached to windows or named by fields. The library defines
 * them; callers only pass their addresses. */
typedef struct TsStockItem {
  int32_t kind;
} TsStockItem;
extern const TsStockItem ts_stock_frame;         /* a single-line frame round the window */
extern const TsStockItem ts_stock_cursor_bar;    /* the current line painted in the fourth colour */
extern const TsStockItem ts_stock_display_field; /* a field showing its data, never editing it */

/* Behaviour of a field: six words, the third naming a stock item. In a
 * 32-bit process the record is six 32-bit words; in a 64-bit one the item
 * word is pointer-sized. */
typedef struct TsFieldBehaviour {
  uint32_t reserved0;
  uint32_t reserved1;
  const TsStockItem* item;
  uint32_t reserved3;
  uint32_t reserved4;
  uint32_t flags; /* TS_FIELD_SELECT_ONLY: the field is picked, never typed into */
} TsFieldBehaviour;
enum { TS_FIELD_SELECT_ONLY = 0xFFF1 };

/* --- Menus ------------------------------------------------------------- */

/* A new empty menu, or null when it cannot be made. */
TsMenu* ts_menu_new(void);

/* Appends to a menu by a definition in the library's printf-style language:
 *   %d %i %u %x %X %c %s %%  (with flags, width, precision, h/l/ll): as printf;
 *   @p[R,C]   places what follows at line R, column C of the window;
 *   @f[...]   an input field over the picture between the brackets: each '#'
 *             is a data position, any other character is shown as it stands.
 *             A field takes two arguments, in this order: a variable (void *,
 *             may be null) and a const TsFieldBehaviour * (may be null);
 *   @@        a literal '@'; any other text is shown as it stands.
 * Fields are the window's lines, numbered from 0 in definition order.
 * Returns 0, or non-zero for a definition it cannot read; the menu is then
 * marked broken and no window can be made over it. */
int32_t ts_menu_append(TsMenu* menu, const char* format, ...);

/* Ends the menu's definition; called once, after the last append. */
void ts_menu_finish(TsMenu* menu);

/* --- Windows ----------------------------------------------------------- */

/* A window over a finished menu, or null when it cannot be made (no memory,
 * a broken or unfinished menu). The window owns the menu from here on; on
 * failure the menu is released too, so the caller never frees a menu. */
TsWindow* ts_window_new(TsMenu* menu);

/* Removes the window from the screen and releases it with its menu. */
void ts_window_close(TsWindow* window);

/* Window settings. Wrap 0: cursor moves stop at the first and last line;
 * 1: they wrap round (the default). Save-under 1: closing the window puts back
 * what it covered; 0 (the default): its image stays on the screen until
 * something is drawn over it. */
void ts_window_set_wrap(TsWindow* window, int32_t on);
void ts_window_set_save_under(TsWindow* window, int32_t on);
void ts_window_attach(TsWindow* window, const TsStockItem* item);
void ts_window_set_key_handler(TsWindow* window, TsKeyHandler handler);

/* Screen row and column of the window's top-left corner (its frame, if any). */
void ts_window_place(TsWindow* window, int32_t row, int32_t column);
/* Inner width in columns; lines wider than it are seen by scrolling the view. */
void ts_window_set_width(TsWindow* window, int32_t columns);
/* Colour attribute bytes (PC style: background in the high nibble, foreground
 * in the low one): ordinary lines, frame and title, prompt line; then the
 * current line. */
void ts_window_set_colours(TsWindow* window, uint8_t lines, uint8_t frame, uint8_t prompt);
void ts_window_set_colour4(TsWindow* window, uint8_t current_line);
void ts_window_set_title(TsWindow* window, const char* title);

/* Line texts: the line keeps as many characters of text as its field has data
 * positions (a shorter, NUL-terminated text is padded with blanks). The
 * pointer returned stays valid until the line is set again or the window is
 * closed, and holds the data characters followed by a NUL; an unknown line
 * gives an empty text. */
void ts_window_set_line(TsWindow* window, const char* text, int32_t line);
const char* ts_window_line(TsWindow* window, int32_t line);

/* Shows only the first `count` lines; the cursor stays among them. */
void ts_window_limit_lines(TsWindow* window, int32_t count);

/* The text shown in the window's prompt line (its bottom frame row); it
 * replaces what was there and shows at once if the window is drawn. */
void ts_window_set_prompt(TsWindow* window, const char* text);

/* Current (cursor) line, from 0. */
void ts_window_set_current(TsWindow* window, int32_t line);
int32_t ts_window_current(TsWindow* window);

/* Draws the window onto the screen for the first time / again with its lines'
 * current texts. Neither updates the physical screen. */
void ts_window_draw(TsWindow* window);
void ts_window_repaint(TsWindow* window);
/* Moves what was drawn to the physical screen. */
void ts_screen_update(void);

/* Moves the window's view of its lines by `columns` to the left or right. */
void ts_window_scroll_left(TsWindow* window, int32_t columns);
void ts_window_scroll_right(TsWindow* window, int32_t columns);

/* Runs the window: reads and handles keys until the run ends. Answers 0 when
 * it was left with Escape, otherwise the answer last set with
 * ts_window_set_answer (0 if none was set). */
int32_t ts_window_run(TsWindow* window);
void ts_window_set_answer(TsWindow* window, int32_t answer);
/* Ends the run once the key handler returns. */
void ts_window_end_run(TsWindow* window);

/* The character part of a key code. */
int32_t ts_key_char(TsKey key);

/* A short audible signal; tone and duration in the library's own units. */
void ts_tone(int32_t tone, int32_t duration);

/* What the lookups rely on, one promise a row, as in sample_store.h. */
#define TEXT_SCREEN_CONTRACT(PROMISE)                                                             \
  PROMISE(window_line_padded, "ts_window_set_line, ts_window_line",                               \
          "a text shorter than the field's 10 positions",                                         \
          "read back blank-padded to 10, then a NUL", "pick list lines show stray text")          \
  PROMISE(window_line_cut, "ts_window_set_line, ts_window_line", "a text longer than 10",         \
          "its first 10 characters, then a NUL", "pick list lines run over the window")           \
  PROMISE(window_line_unknown, "ts_window_line", "for a line the window lacks", "an empty text",  \
          "the list reads through a null pointer")                                                \
  PROMISE(window_current, "ts_window_set_current, ts_window_current", "line 2 of 3", "2",         \
          "the cursor and the line chosen disagree")                                              \
  PROMISE(window_limit_lines, "ts_window_limit_lines", "to 2 lines with line 2 current",          \
          "the current line among the first 2", "the cursor rests on a line with no record")      \
  PROMISE(key_char, "ts_key_char", "on Enter, Escape, Down and the key 'a'", "13, 27, 0 and 97",  \
          "typed characters are not taken as a search")                                           \
  PROMISE(key_handler_codes, "ts_window_set_key_handler", "for the keys Down, Enter",             \
          "the handler called with 0x5000, then 0x1C0D", "the list ignores or mistakes the keys") \
  PROMISE(run_enter_answer, "ts_window_run", "ended by Enter on line 1", "1 plus one: 2",         \
          "the wrong record is chosen")                                                           \
  PROMISE(run_escape_answer, "ts_window_run", "ended by Escape", "0",                             \
          "leaving the list chooses a record")                                                    \
  PROMISE(run_set_answer, "ts_window_set_answer, ts_window_end_run",                              \
          "from the key handler, answer 7", "the run ends answering 7",                           \
          "a choice made by the handler is lost")

#ifdef __cplusplus
}
#endif

#endif
