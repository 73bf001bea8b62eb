// The terminal driver: the screen core's cell grid shown on a real terminal
// through ncurses, keys read from terminfo with keypad on, the bell for tones,
// and a resize reported as such so the core lays its windows out again.
#ifndef HOST_SCREEN_NCURSES_DRIVER_H
#define HOST_SCREEN_NCURSES_DRIVER_H

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "host/screen/driver.h"
#include "host/screen/terminal_colours.h"

namespace host::screen {

// Escape answers after this long when no sequence follows it: short enough
// to feel at once, long enough for a terminal's sequence to arrive whole.
inline constexpr int kEscapeDelayMilliseconds = 25;

class NcursesDriver final : public Driver {
 public:
  // Takes over the terminal on standard input and output. Null, with the
  // reason in `error`, when they are not a terminal curses can drive.
  static std::unique_ptr<NcursesDriver> open(std::string& error);
  // Gives the terminal back as it was.
  ~NcursesDriver() override;
  NcursesDriver(const NcursesDriver&) = delete;
  NcursesDriver& operator=(const NcursesDriver&) = delete;

  ScreenSize size() const override;
  void flush(const CellGrid& grid, CursorPosition cursor) override;
  void beep(std::int32_t tone, std::int32_t duration) override;
  InputEvent next_event() override;

 private:
  explicit NcursesDriver(void* screen);

  // The attribute's curses colour pair, made on first use; 0 (the terminal's
  // own colours) once the terminal has no pairs left.
  short pair_for(const CellStyle& style);
  // One input code: a waiting pushed-back one, else a read that waits
  // `timeout_ms` (-1: for ever). ERR when nothing came.
  int read_code(int timeout_ms);
  // After an escape: the Escape key, or nothing when it began a sequence,
  // which is then read to its end and dropped.
  std::optional<TsKey> finish_escape();

  void* screen_;  // curses' SCREEN
  ColourSupport support_;
  std::map<std::pair<short, short>, short> pairs_;
  short next_pair_ = 1;
  std::optional<int> pending_code_;
  int cursor_visibility_ = -1;  // what curs_set was last told; -1 unknown
  bool repaint_all_ = false;    // after a resize, nothing on the terminal is trusted
};

}  // namespace host::screen

#endif
