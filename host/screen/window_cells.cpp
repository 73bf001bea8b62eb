// Finding the line under a cell, by the renderer's placement.
#include "host/screen/window_cells.h"

namespace host::screen {

// Finds the window line under a screen cell by walking the drawn items and keeping the last one
// that covers it.
std::optional<int> line_at(const Window& window, ScreenSize screen, long long row, long long col) {
  const WindowLayout layout = window.layout();
  const Rect shown = intersect(layout.lines, {0, 0, screen.rows, screen.cols});
  if (!shown.contains(row, col)) return std::nullopt;
  std::optional<int> found;
  for_each_drawn_item(window, layout, [&](const MenuItem&, const ItemPlacement& placement) {
    if (placement.row == row && col >= placement.column &&
        col < placement.column + placement.width) {
      // Replaces any earlier hit. A text carries no line, so a text drawn over a field resets the
      // answer to none.
      found = placement.line;
    }
  });
  return found;
}

}  // namespace host::screen
