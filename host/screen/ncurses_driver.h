// The terminal driver: the screen core's cell grid of host bytes shown on a
// real terminal through ncurses (wide), each byte as its character in the
// host set, keys read from terminfo with keypad on (and Escape then a digit
// for a function key), typed characters turned back into host bytes, the
// mouse's wheel and first button, the bell for tones, and a resize reported
// as such.
#ifndef HOST_SCREEN_NCURSES_DRIVER_H
#define HOST_SCREEN_NCURSES_DRIVER_H

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "host/screen/driver.h"
#include "host/screen/export.h"
#include "host/screen/terminal_colours.h"
#include "host/screen/terminal_glyphs.h"
#include "host/screen/terminal_keys.h"

struct LabhostCursesFunctions;

namespace host::screen {

// Whether the terminal reports the mouse to us; off, its own selection works.
enum class MouseReporting { kOn, kOff };

class LABHOST_SCREEN_API NcursesDriver final : public Driver {
 public:
  // Takes over the terminal on standard input and output, whose codeset is
  // the locale's (LC_CTYPE, set by the program); the grid's bytes are in
  // `host_charset`. Loads ncurses on the first call (terminal_loader.h).
  // Null, with the reason in `error`, when the terminal module cannot be
  // loaded, they are not a terminal curses can drive or iconv knows not
  // the set.
  static std::unique_ptr<NcursesDriver> open(const std::string& host_charset, std::string& error,
                                             MouseReporting mouse = MouseReporting::kOn);
  // Gives the terminal back as it was.
  ~NcursesDriver() override;
  NcursesDriver(const NcursesDriver&) = delete;
  NcursesDriver& operator=(const NcursesDriver&) = delete;

  ScreenSize size() const override;
  void flush(const CellGrid& grid, CursorPosition cursor) override;
  void beep(std::int32_t tone, std::int32_t duration) override;
  InputEvent next_event() override;

 private:
  // One input: a key code of curses, or a character (wide: past ASCII).
  struct Code {
    int value = 0;
    bool wide = false;
    bool operator==(const Code&) const = default;
  };

  NcursesDriver(const LabhostCursesFunctions& curses, void* screen, TerminalGlyphs glyphs);

  // The attribute's curses colour pair, made on first use; 0 (the terminal's
  // own colours) once the terminal has no pairs left.
  short pair_for(const CellStyle& style);
  // One input code: a pushed-back one, else a read that waits
  // `timeout_ms` (-1: for ever). ERR when nothing came.
  Code read_code(int timeout_ms);
  // After an escape: the Escape key or a function key (Escape and a digit),
  // or nothing when it began a sequence, which is then read to its end and
  // dropped.
  std::optional<TsKey> finish_escape();
  // Takes the mouse events curses has waiting; those we act on wait in
  // pending_mouse_, oldest first.
  void read_mouse();

  const LabhostCursesFunctions& curses_;  // the module's, kept for the process's life
  void* screen_;                          // curses' SCREEN
  ColourSupport support_;
  std::map<std::pair<short, short>, short> pairs_;
  short next_pair_ = 1;
  std::deque<Code> pending_codes_;  // read, and found to be input of their own
  std::deque<MouseEvent> pending_mouse_;
  TerminalGlyphs glyphs_;
  bool line_drawing_ = false;   // frames in line-drawing characters, else ASCII
  int cursor_visibility_ = -1;  // what curs_set was last told; -1 unknown
  bool repaint_all_ = false;    // after a resize, nothing on the terminal is trusted
};

}  // namespace host::screen

#endif
