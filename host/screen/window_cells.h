// Which cells of the screen a window's items are drawn on. The renderer draws
// there and a click is read there, from the same placement, so a click finds
// the line the person sees under it.
#ifndef HOST_SCREEN_WINDOW_CELLS_H
#define HOST_SCREEN_WINDOW_CELLS_H

#include <optional>

#include "host/screen/driver.h"
#include "host/screen/window.h"

namespace host::screen {

// One drawn item on the screen, before clipping to the area of the lines.
struct ItemPlacement {
  long long row = 0;
  long long column = 0;  // of its first character
  long long width = 0;
  std::optional<int> line;  // the window line of a field; none for a text
};

// Calls `draw(item, placement)` for each item the window draws, in drawing
// order: a later item covers an earlier one. A text below the lines and the
// fields of hidden lines are not drawn.
template <typename Draw>
void for_each_drawn_item(const Window& window, const WindowLayout& layout, Draw&& draw) {
  const Rect& lines = layout.lines;
  const long long origin = lines.left - window.view_offset();
  int line = 0;
  for (const MenuItem& item : window.items()) {
    if (const auto* text = std::get_if<StaticText>(&item)) {
      if (text->row < lines.height) {
        draw(item, ItemPlacement{lines.top + text->row, origin + text->column,
                                 static_cast<long long>(text->text.size()), std::nullopt});
      }
      continue;
    }
    const auto& field = std::get<FieldDefinition>(item);
    const int index = line++;
    if (index >= window.visible_lines()) continue;
    draw(item, ItemPlacement{lines.top + field.row, origin + field.column,
                             static_cast<long long>(field.picture.size()), index});
  }
}

// The line drawn at screen cell (row, col): none on the frame, the title or
// the prompt line, on a text, on no item, or off the screen.
std::optional<int> line_at(const Window& window, ScreenSize screen, long long row, long long col);

}  // namespace host::screen

#endif
