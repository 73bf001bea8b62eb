// Clipped drawing: each call first narrows its column range to the grid.
#include "host/screen/clipped_canvas.h"

#include <algorithm>
#include <cstddef>

namespace host::screen {

// Screen positions become grid positions by subtracting the canvas origin, and the grid ignores
// what falls outside. fill and text narrow their columns first, then pass each remaining cell
// through put.
void ClippedCanvas::put(long long row, long long col, Cell cell) {
  grid_.set(row - top_, col - left_, cell);
}

void ClippedCanvas::fill(long long row, long long from, long long to, Cell cell) {
  if (row < top_ || row >= top_ + grid_.rows()) return;
  const long long first = std::max(from, left_);
  const long long last = std::min(to, left_ + grid_.cols());
  for (long long col = first; col < last; ++col) put(row, col, cell);
}

void ClippedCanvas::text(long long row, long long col, std::string_view text,
                         std::uint8_t attribute, long long clip_from, long long clip_to) {
  if (row < top_ || row >= top_ + grid_.rows()) return;
  // With left_ 10, col 8 and text "abcd", first is 10 and drawing starts at text[2]; col in the
  // maximum keeps at - col from going negative.
  const long long first = std::max({clip_from, left_, col});
  const long long last =
      std::min({clip_to, left_ + grid_.cols(), col + static_cast<long long>(text.size())});
  for (long long at = first; at < last; ++at) {
    put(row, at, Cell{text[static_cast<std::size_t>(at - col)], attribute});
  }
}

}  // namespace host::screen
