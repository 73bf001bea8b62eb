// Debris layers: a screen-sized grid with a mask of the cells left behind.
#include "host/screen/debris_layer.h"

#include <algorithm>
#include <utility>

namespace host::screen {

// Cells of window images are stored beside a mask of the same size, and only masked cells count as
// debris. leave and absorb both write through keep, while clear unmarks, so the mask and
// left_count_ change together and empty() needs no scan. paint_onto copies just the masked cells.
DebrisLayer::DebrisLayer(ScreenSize size)
    : cells_(size.rows, size.cols),
      left_(static_cast<std::size_t>(cells_.rows()) * static_cast<std::size_t>(cells_.cols())) {}

std::size_t DebrisLayer::index(int row, int col) const {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(cells_.cols()) +
         static_cast<std::size_t>(col);
}

// The position must lie inside the grid, because index does no range check. A cell already marked
// is overwritten without being counted again.
void DebrisLayer::keep(int row, int col, Cell cell) {
  cells_.set(row, col, cell);
  if (!left_[index(row, col)]) {
    left_[index(row, col)] = true;
    ++left_count_;
  }
}

void DebrisLayer::leave(const WindowImage& image) {
  // An image may hang over the screen's edge: with image.top at -2, the first row kept is 0, read
  // from image row 2.
  const Rect area = intersect({image.top, image.left, image.cells.rows(), image.cells.cols()},
                              {0, 0, cells_.rows(), cells_.cols()});
  for (long long row = area.top; row < area.bottom(); ++row) {
    for (long long col = area.left; col < area.right(); ++col) {
      keep(static_cast<int>(row), static_cast<int>(col),
           image.cells.cell(row - image.top, col - image.left));
    }
  }
}

void DebrisLayer::absorb(const DebrisLayer& upper) {
  const int rows = std::min(cells_.rows(), upper.cells_.rows());
  const int cols = std::min(cells_.cols(), upper.cells_.cols());
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      // Unmarked cells of the upper layer are transparent, so the debris held here survives under
      // them.
      if (upper.left_[upper.index(row, col)]) keep(row, col, upper.cells_.cell(row, col));
    }
  }
}

void DebrisLayer::clear(const Rect& area) {
  const Rect inside = intersect(area, {0, 0, cells_.rows(), cells_.cols()});
  for (long long row = inside.top; row < inside.bottom(); ++row) {
    for (long long col = inside.left; col < inside.right(); ++col) {
      const std::size_t at = index(static_cast<int>(row), static_cast<int>(col));
      if (left_[at]) {
        left_[at] = false;
        --left_count_;
      }
    }
  }
}

void DebrisLayer::paint_onto(CellGrid& grid) const {
  const int rows = std::min(cells_.rows(), grid.rows());
  const int cols = std::min(cells_.cols(), grid.cols());
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      if (left_[index(row, col)]) grid.set(row, col, cells_.cell(row, col));
    }
  }
}

void DebrisLayer::resize(ScreenSize size) {
  // Starting from an empty layer lets absorb clip to the smaller size and count the surviving
  // cells afresh.
  DebrisLayer resized(size);
  resized.absorb(*this);
  *this = std::move(resized);
}

}  // namespace host::screen
