// Window layout arithmetic.
#include "host/screen/window_layout.h"

#include <algorithm>

namespace host::screen {

// Computes window rectangles from plain numbers, with no state: layout_window places the line area
// and its surroundings, and intersect clips one rectangle to another.
Rect intersect(const Rect& a, const Rect& b) {
  const long long top = std::max(a.top, b.top);
  const long long left = std::max(a.left, b.left);
  const long long bottom = std::min(a.bottom(), b.bottom());
  const long long right = std::min(a.right(), b.right());
  return {top, left, std::max(0LL, bottom - top), std::max(0LL, right - left)};
}

WindowLayout layout_window(const LayoutInput& input) {
  WindowLayout layout;
  const long long border = input.frame ? 1 : 0;
  const long long width = std::max(1LL, input.width);
  const long long height = std::max(0LL, input.height);
  layout.lines = {input.row + border, input.column + border, height, width};
  const bool has_prompt_row = input.frame || input.prompt_row;
  // A frame adds two rows, and the prompt shares the lower one. Five lines take 7 rows framed, 6
  // with only a prompt and 5 with neither.
  const long long outer_height = input.frame ? height + 2 : height + (has_prompt_row ? 1 : 0);
  layout.outer = {input.row, input.column, outer_height, width + 2 * border};
  if (input.frame) layout.title_row = input.row;
  // In a frame this is the bottom border: row 3 with 5 lines puts the lines on 4 to 8 and the
  // prompt on 9.
  if (has_prompt_row) layout.prompt_row = layout.lines.bottom();
  return layout;
}

}  // namespace host::screen
