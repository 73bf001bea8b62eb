// The cell grid: storage, safe access, resizing and clipped copying.
#include "host/screen/cell_grid.h"

#include <algorithm>
#include <cstddef>

namespace host::screen {

CellGrid::CellGrid(int rows, int cols, Cell fill)
    : rows_(std::max(rows, 0)),
      cols_(std::max(cols, 0)),
      cells_(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_), fill) {}

void CellGrid::resize(int rows, int cols) {
  CellGrid resized(rows, cols);
  resized.blit(*this, 0, 0);
  *this = std::move(resized);
}

void CellGrid::blit(const CellGrid& source, long long top, long long left) {
  // Walk only the overlap, so a far-away source costs nothing.
  const long long first_row = std::max(0LL, top);
  const long long last_row = std::min<long long>(rows_, top + source.rows());
  const long long first_col = std::max(0LL, left);
  const long long last_col = std::min<long long>(cols_, left + source.cols());
  if (first_col >= last_col) return;
  // Within this grid's width, which is a size_t's.
  const auto run = static_cast<std::ptrdiff_t>(last_col - first_col);
  // Row by row: the overlap of a row is one run of cells in both grids.
  for (long long row = first_row; row < last_row; ++row) {
    const auto from = source.cells_.begin() +
                      static_cast<std::ptrdiff_t>(source.index(row - top, first_col - left));
    std::copy(from, from + run,
              cells_.begin() + static_cast<std::ptrdiff_t>(index(row, first_col)));
  }
}

std::string CellGrid::row_text(long long row) const {
  if (row < 0 || row >= rows_) return {};
  std::string text(static_cast<std::size_t>(cols_), ' ');
  for (int col = 0; col < cols_; ++col) text[static_cast<std::size_t>(col)] = cell(row, col).ch;
  return text;
}

}  // namespace host::screen
