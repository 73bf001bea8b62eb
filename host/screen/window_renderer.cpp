// The window renderer. Items are drawn in definition order, so a later item
// covers an earlier one where they overlap, as the definition reads.
#include "host/screen/window_renderer.h"

#include <cstddef>
#include <string>

#include "host/screen/clipped_canvas.h"
#include "host/screen/window_cells.h"

namespace host::screen {
namespace {

// Renders a window into a new grid of cells covering only the part of it on the screen.
// render_window gets the layout, clips it, then paints in layers: frame, title, blank line area,
// items and prompt. The helpers work in screen coordinates on one shared canvas, which is given
// the image's top left corner. The window itself is not changed; the caller receives the image.
void draw_frame(ClippedCanvas& canvas, const WindowLayout& layout, std::uint8_t colour) {
  const Rect& outer = layout.outer;
  const long long top = outer.top;
  const long long bottom = outer.bottom() - 1;
  // Runs from just inside the left corner to just before the right one; the corners are put
  // separately below.
  canvas.fill(top, outer.left + 1, outer.right() - 1,
              Cell{kFrameHorizontal, colour, FramePart::kHorizontal});
  canvas.fill(bottom, outer.left + 1, outer.right() - 1,
              Cell{kFrameHorizontal, colour, FramePart::kHorizontal});
  canvas.put(top, outer.left, Cell{kFrameCorner, colour, FramePart::kTopLeft});
  canvas.put(top, outer.right() - 1, Cell{kFrameCorner, colour, FramePart::kTopRight});
  canvas.put(bottom, outer.left, Cell{kFrameCorner, colour, FramePart::kBottomLeft});
  canvas.put(bottom, outer.right() - 1, Cell{kFrameCorner, colour, FramePart::kBottomRight});
  // Covers only the rows between the borders, so a frame around no lines, two rows high, gets no
  // sides.
  for (long long row = top + 1; row < bottom; ++row) {
    canvas.put(row, outer.left, Cell{kFrameVertical, colour, FramePart::kVertical});
    canvas.put(row, outer.right() - 1, Cell{kFrameVertical, colour, FramePart::kVertical});
  }
}

void draw_title(ClippedCanvas& canvas, const WindowLayout& layout, const std::string& title,
                std::uint8_t colour) {
  // Only a framed layout has a title row, so a title set on a window without a frame is not drawn.
  if (!layout.title_row || title.empty()) return;
  const Rect& lines = layout.lines;
  const long long length = static_cast<long long>(title.size());
  // Centres a title that fits: 5 characters in width 20 start 7 columns in, the odd blank going to
  // the right. A longer one starts at the left edge and is bounded by the line area.
  const long long start = lines.left + (length < lines.width ? (lines.width - length) / 2 : 0);
  canvas.text(*layout.title_row, start, title, colour, lines.left, lines.right());
}

// The picture with the line's data in its '#' positions, into `face`, whose
// room serves every line of a render.
const std::string& field_face(const FieldDefinition& field, const std::string& data,
                              std::string& face) {
  face.assign(field.picture);
  std::size_t next = 0;
  for (char& ch : face) {
    // Fixed characters use up no data: "##/##" with "1234" gives "12/34", and with "123" gives
    // "12/3 ". A '#' in the data stays, as each position is visited once.
    if (ch == '#') ch = next < data.size() ? data[next++] : ' ';
  }
  return face;
}

void draw_items(ClippedCanvas& canvas, const Window& window, const WindowLayout& layout) {
  const Rect& lines = layout.lines;
  const bool bar = window.has_cursor_bar();
  std::string face;
  for_each_drawn_item(window, layout, [&](const MenuItem& item, const ItemPlacement& placement) {
    if (const auto* text = std::get_if<StaticText>(&item)) {
      canvas.text(placement.row, placement.column, text->text, window.colours.lines, lines.left,
                  lines.right());
      return;
    }
    // Present for every item that is not a text, since for_each_drawn_item gives each drawn field
    // its index.
    const int line = *placement.line;
    // Without the cursor bar attached, the current line is drawn in the same colour as the others.
    const bool highlighted = bar && line == window.current();
    canvas.text(placement.row, placement.column,
                field_face(std::get<FieldDefinition>(item), window.shown_text(line), face),
                highlighted ? window.colours.current : window.colours.lines, lines.left,
                lines.right());
  });
}

void draw_prompt(ClippedCanvas& canvas, const Window& window, const WindowLayout& layout) {
  if (!layout.prompt_row) return;
  const Rect& lines = layout.lines;
  // A framed window skips this fill, so the border stays visible beyond the end of the prompt.
  if (!layout.title_row) {  // no frame: the prompt line is a row of its own
    canvas.fill(*layout.prompt_row, lines.left, lines.right(), Cell{' ', window.colours.prompt});
  }
  canvas.text(*layout.prompt_row, lines.left, window.prompt(), window.colours.prompt, lines.left,
              lines.right());
}

}  // namespace

WindowImage render_window(const Window& window, ScreenSize screen) {
  const WindowLayout layout = window.layout();
  // A window wholly off the screen gives an empty rectangle, and so an image with no cells to
  // show.
  const Rect visible = intersect(layout.outer, {0, 0, screen.rows, screen.cols});
  WindowImage image;
  image.top = visible.top;
  image.left = visible.left;
  image.cells = CellGrid(static_cast<int>(visible.height), static_cast<int>(visible.width));
  ClippedCanvas canvas(image.cells, image.top, image.left);

  if (window.has_frame()) draw_frame(canvas, layout, window.colours.frame);
  draw_title(canvas, layout, window.title(), window.colours.frame);
  // Blanks the area before the items are drawn, so gaps between them and columns scrolled past the
  // content take the line colour.
  for (long long row = layout.lines.top; row < layout.lines.bottom(); ++row) {
    canvas.fill(row, layout.lines.left, layout.lines.right(), Cell{' ', window.colours.lines});
  }
  draw_items(canvas, window, layout);
  draw_prompt(canvas, window, layout);
  return image;
}

}  // namespace host::screen
