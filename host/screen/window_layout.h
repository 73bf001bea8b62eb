// Where each piece of a window goes on the screen, from its placement, size and frame.
// Pure arithmetic in 64 bits, so any placement a caller gives is safe.
#ifndef HOST_SCREEN_WINDOW_LAYOUT_H
#define HOST_SCREEN_WINDOW_LAYOUT_H

#include <optional>

namespace host::screen {

struct Rect {
  long long top = 0;
  long long left = 0;
  long long height = 0;
  long long width = 0;
  long long bottom() const { return top + height; }  // one past the last row
  long long right() const { return left + width; }   // one past the last column
  bool contains(long long row, long long col) const {
    return row >= top && row < bottom() && col >= left && col < right();
  }
  bool operator==(const Rect&) const = default;
};

// The overlap of two rectangles; empty (0 high or 0 wide) when they miss.
Rect intersect(const Rect& a, const Rect& b);

struct LayoutInput {
  long long row = 0;
  long long column = 0;
  long long width = 1;   // inner width, at least 1
  long long height = 0;  // rows of visible lines
  bool frame = false;
  bool prompt_row = false;  // without a frame: is there a prompt line below the lines?
};

struct WindowLayout {
  Rect outer;  // everything the window covers
  Rect lines;  // the area of its lines
  std::optional<long long> title_row;
  std::optional<long long> prompt_row;
};

// With a frame, (row, column) is the frame's corner and the prompt line is
// the bottom frame row; without one, the lines start there and the prompt
// line (if any) is the row after them.
WindowLayout layout_window(const LayoutInput& input);

}  // namespace host::screen

#endif
