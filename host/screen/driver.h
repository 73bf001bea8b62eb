// The driver interface: the only way the screen core reaches a real (or
// virtual) terminal. A terminal driver fits under the core without changing it.
#ifndef HOST_SCREEN_DRIVER_H
#define HOST_SCREEN_DRIVER_H

#include <cstdint>

#include "host/screen/cell_grid.h"
#include "host/screen/export.h"
#include "hostapi/text_screen.h"

namespace host::screen {

struct ScreenSize {
  int rows = 0;
  int cols = 0;
  bool operator==(const ScreenSize&) const = default;
};

struct CursorPosition {
  int row = 0;
  int col = 0;
  bool visible = false;
  bool operator==(const CursorPosition&) const = default;
};

// What the mouse did, at a cell of the terminal (row and column from 0).
struct MouseEvent {
  enum class Action {
    kWheelUp,
    kWheelDown,
    kClick,        // the first button, pressed
    kDoubleClick,  // only where the terminal driver tells one from two clicks
  };
  Action action = Action::kClick;
  int row = 0;
  int col = 0;
  bool operator==(const MouseEvent&) const = default;
};

struct InputEvent {
  enum class Kind {
    kKey,          // `key` holds the key code
    kMouse,        // `mouse` says what happened where
    kResize,       // the terminal changed size; the core asks size() again
    kNoMoreInput,  // nothing will ever come; a running window ends as with Escape
  };
  Kind kind = Kind::kNoMoreInput;
  TsKey key = 0;
  MouseEvent mouse;
};

class LABHOST_SCREEN_API Driver {
 public:
  virtual ~Driver() = default;

  // Current terminal size. The core clamps odd answers to its own limits and
  // also compares this with its grid before every flush, so a driver may
  // change size between events.
  virtual ScreenSize size() const = 0;
  // Show the whole grid with the cursor (hidden when not visible). The grid
  // may be smaller or larger than size() for a moment after a resize.
  virtual void flush(const CellGrid& grid, CursorPosition cursor) = 0;
  virtual void beep(std::int32_t tone, std::int32_t duration) = 0;
  // Blocks until there is something to report.
  virtual InputEvent next_event() = 0;
};

}  // namespace host::screen

#endif
