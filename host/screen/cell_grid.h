// The cell grid the whole screen draws into: rows x columns of a
// character and a PC-style attribute byte. Out-of-range access is safe.
#ifndef HOST_SCREEN_CELL_GRID_H
#define HOST_SCREEN_CELL_GRID_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/screen/export.h"

namespace host::screen {

// Light grey on black, the colour of an untouched text screen.
inline constexpr std::uint8_t kDefaultAttribute = 0x07;

// Which part of a window's frame a cell is, if any: the terminal driver may
// draw it as a line-drawing character; `ch` holds its ASCII stand-in.
enum class FramePart : std::uint8_t {
  kNone,
  kHorizontal,
  kVertical,
  kTopLeft,
  kTopRight,
  kBottomLeft,
  kBottomRight,
};

struct Cell {
  char ch = ' ';
  std::uint8_t attribute = kDefaultAttribute;
  FramePart frame = FramePart::kNone;
  bool operator==(const Cell&) const = default;
};

class LABHOST_SCREEN_API CellGrid {
 public:
  CellGrid() = default;
  // Negative sizes are taken as 0.
  CellGrid(int rows, int cols, Cell fill = {});

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  // Inline: every repaint and flush goes through these cell by cell.
  bool contains(long long row, long long col) const {
    return row >= 0 && col >= 0 && row < rows_ && col < cols_;
  }

  // A blank default cell outside the grid.
  Cell cell(long long row, long long col) const {
    return contains(row, col) ? cells_[index(row, col)] : Cell{};
  }
  // Ignored outside the grid.
  void set(long long row, long long col, Cell cell) {
    if (contains(row, col)) cells_[index(row, col)] = cell;
  }

  // New size; cells inside both sizes are kept, new ones are blank.
  void resize(int rows, int cols);
  // Copies `source` with its top-left cell at (top, left), clipped to this grid.
  void blit(const CellGrid& source, long long top, long long left);

  // The characters of one row in full; "" outside the grid.
  std::string row_text(long long row) const;

  bool operator==(const CellGrid&) const = default;

 private:
  int rows_ = 0;
  int cols_ = 0;
  std::vector<Cell> cells_;

  std::size_t index(long long row, long long col) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
           static_cast<std::size_t>(col);
  }
};

}  // namespace host::screen

#endif
