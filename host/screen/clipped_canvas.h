// Drawing in screen coordinates onto a grid that holds only a piece of the
// screen. Everything outside the grid (or a given column range) is dropped,
// and work is proportional to what lands, not to what was asked for.
#ifndef HOST_SCREEN_CLIPPED_CANVAS_H
#define HOST_SCREEN_CLIPPED_CANVAS_H

#include <cstdint>
#include <string_view>

#include "host/screen/cell_grid.h"

namespace host::screen {

class ClippedCanvas {
 public:
  // `grid` cell (0,0) is screen (top, left).
  ClippedCanvas(CellGrid& grid, long long top, long long left)
      : grid_(grid), top_(top), left_(left) {}

  void put(long long row, long long col, Cell cell);
  // Columns from..to-1.
  void fill(long long row, long long from, long long to, Cell cell);
  // `text` starting at `col`, showing only columns clip_from..clip_to-1.
  void text(long long row, long long col, std::string_view text, std::uint8_t attribute,
            long long clip_from, long long clip_to);

 private:
  CellGrid& grid_;
  long long top_;
  long long left_;
};

}  // namespace host::screen

#endif
