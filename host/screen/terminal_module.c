/* liblabhost_terminal.so: ncurses' functions in the table the screen's
 * ncurses driver calls them through (terminal_module.h), with the few
 * variables and macros curses has in their place read here. */
#include "host/screen/terminal_module.h"

/* The comma belongs to the macro because the X list has no separators of its own, so the last
   entry, beep, runs straight on to standard_screen in the initialiser. */
#define LABHOST_CURSES_ADDRESS(name) name,

/* Read at each call, since stdscr changes when newterm or set_term switches screens; a pointer
   stored in the constant table would go stale. */
static WINDOW* standard_screen(void) {
  return stdscr;
}

static WINDOW* current_screen(void) {
  return curscr;
}

static int colours(void) {
  return COLORS;
}

static int colour_pairs(void) {
  return COLOR_PAIRS;
}

/* A part outside the LABHOST_LINE_ values gives null, so the result needs a check before it is
   drawn. */
static const cchar_t* line_character(int part) {
  switch (part) {
    case LABHOST_LINE_HORIZONTAL:
      return WACS_HLINE;
    case LABHOST_LINE_VERTICAL:
      return WACS_VLINE;
    case LABHOST_LINE_TOP_LEFT:
      return WACS_ULCORNER;
    case LABHOST_LINE_TOP_RIGHT:
      return WACS_URCORNER;
    case LABHOST_LINE_BOTTOM_LEFT:
      return WACS_LLCORNER;
    case LABHOST_LINE_BOTTOM_RIGHT:
      return WACS_LRCORNER;
    default:
      return 0;
  }
}

static int free_terminal_description(void) {
  return del_curterm(cur_term);
}

/* The initialiser is positional and must follow the struct's order. Swapping colours and
   colour_pairs, or the two window getters, would still compile, as their types are the same. */
static const LabhostCursesFunctions kCurses = {LABHOST_TERMINAL_MODULE_LAYOUT,
                                               LABHOST_CURSES_FUNCTIONS(LABHOST_CURSES_ADDRESS)
                                                   standard_screen,
                                               current_screen,
                                               colours,
                                               colour_pairs,
                                               line_character,
                                               free_terminal_description};

/* The name must match LABHOST_TERMINAL_MODULE_ENTRY, by which the loader asks for it. */
__attribute__((visibility("default"))) const LabhostCursesFunctions* labhost_terminal_functions(
    void);

const LabhostCursesFunctions* labhost_terminal_functions(void) {
  return &kCurses;
}
