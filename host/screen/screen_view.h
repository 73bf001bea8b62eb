// Where a cell of the terminal lies on the screen the windows are laid out
// on. Every mouse position goes through here before any window sees it.
#ifndef HOST_SCREEN_SCREEN_VIEW_H
#define HOST_SCREEN_SCREEN_VIEW_H

#include <optional>

#include "host/screen/screen.h"

namespace host::screen {

struct LayoutPoint {
  int row;
  int col;
};

// The terminal shows the layout cell for cell; a cell past it is on none.
inline std::optional<LayoutPoint> Screen::layout_point(int row, int col) {
  const ScreenSize layout = size();
  if (row < 0 || col < 0 || row >= layout.rows || col >= layout.cols) return std::nullopt;
  return LayoutPoint{row, col};
}

}  // namespace host::screen

#endif
