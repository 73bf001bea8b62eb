/* The table of liblabhost_terminal.so: the curses calls the ncurses driver
 * (ncurses_driver.h) makes, and nothing of ours. ncurses and terminfo are
 * loaded when labdesk takes over a terminal, so that a scripted lookup,
 * which never draws on one, maps neither. A C module over a C library: the
 * driver's code is the screen library's, and no C++ type, exception or
 * allocation of ours crosses into the module. */
#ifndef HOST_SCREEN_TERMINAL_MODULE_H
#define HOST_SCREEN_TERMINAL_MODULE_H

/* curses' pseudo-function macros (getmaxy, mvwadd_wch, ...) would take the
 * table's members of the same names for calls: the functions only. */
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>

/* Bumped whenever the table changes; a module of another layout is refused. */
#define LABHOST_TERMINAL_MODULE_LAYOUT 2
/* The file name, looked for where the screen's modules lie only. */
#define LABHOST_TERMINAL_MODULE_FILE "liblabhost_terminal.so"
/* The one symbol the module exports: it answers its table. */
#define LABHOST_TERMINAL_MODULE_ENTRY "labhost_terminal_functions"

/* The frame parts the driver draws in line-drawing characters. */
enum {
  LABHOST_LINE_HORIZONTAL,
  LABHOST_LINE_VERTICAL,
  LABHOST_LINE_TOP_LEFT,
  LABHOST_LINE_TOP_RIGHT,
  LABHOST_LINE_BOTTOM_LEFT,
  LABHOST_LINE_BOTTOM_RIGHT
};

/* Every curses function the driver calls, once: the table's members, each
 * of curses' own type and name, in this order. */
#define LABHOST_CURSES_FUNCTIONS(X) \
  X(setupterm)                      \
  X(tigetstr)                       \
  X(set_escdelay)                   \
  X(newterm)                        \
  X(set_term)                       \
  X(endwin)                         \
  X(delscreen)                      \
  X(cbreak)                         \
  X(noecho)                         \
  X(nonl)                           \
  X(intrflush)                      \
  X(keypad)                         \
  X(key_defined)                    \
  X(define_key)                     \
  X(keyok)                          \
  X(mousemask)                      \
  X(mouseinterval)                  \
  X(getmouse)                       \
  X(has_colors)                     \
  X(start_color)                    \
  X(init_pair)                      \
  X(getmaxy)                        \
  X(getmaxx)                        \
  X(getcchar)                       \
  X(setcchar)                       \
  X(mvwadd_wch)                     \
  X(curs_set)                       \
  X(wmove)                          \
  X(clearok)                        \
  X(wrefresh)                       \
  X(wtimeout)                       \
  X(wget_wch)                       \
  X(beep)

#ifdef __cplusplus
// NOLINTNEXTLINE(bugprone-macro-parentheses): a name to declare and qualify, not an expression
#define LABHOST_CURSES_MEMBER(name) decltype(&::name) name;
#else
// NOLINTNEXTLINE(bugprone-macro-parentheses): a name to declare and qualify, not an expression
#define LABHOST_CURSES_MEMBER(name) __typeof__(&name) name;
#endif

typedef struct LabhostCursesFunctions {
  int layout; /* LABHOST_TERMINAL_MODULE_LAYOUT, read before anything else */
  LABHOST_CURSES_FUNCTIONS(LABHOST_CURSES_MEMBER)
  /* What curses gives as variables or macros, read in the module. */
  WINDOW* (*standard_screen)(void); /* stdscr */
  WINDOW* (*current_screen)(void);  /* curscr */
  int (*colours)(void);             /* COLORS */
  int (*colour_pairs)(void);        /* COLOR_PAIRS */
  /* The line-drawing character of a LABHOST_LINE_ part (WACS_HLINE, ...). */
  const cchar_t* (*line_character)(int part);
  /* Frees the terminal description setupterm read (del_curterm(cur_term)). */
  int (*free_terminal_description)(void);
} LabhostCursesFunctions;

#undef LABHOST_CURSES_MEMBER

#endif
