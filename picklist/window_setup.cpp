// The pick list window: its menu of identical line fields, its width rule and
// its settings.
#include "picklist/window_setup.h"

#include <cstdint>

#include "picklist/field_picture.h"
#include "picklist/key_handler.h"

namespace picklist {
namespace {

// Lines can be picked, never typed into.
const TsFieldBehaviour kLineField = {0, 0, &ts_stock_display_field, 0, 0, TS_FIELD_SELECT_ONLY};

// A line with one blank column each side fits only while this holds; the
// test counts data characters only, not the gap blanks.
bool line_has_margin(const PickListLayout& layout, int32_t data_width) {
  return static_cast<int64_t>(layout.column) + data_width + 3 < kWindowSpan;
}

}  // namespace

WindowBuild build_window(const PickListLayout& layout) {
  WindowBuild build;
  TsMenu* menu = ts_menu_new();
  if (menu == nullptr) {
    build.result = kNoMenu;
    return build;
  }
  const FieldPicture picture = build_field_picture(layout);
  build.data_width = picture.data_width;
  const bool margin = line_has_margin(layout, picture.data_width);
  for (int32_t line = 0; line < layout.rows; ++line) {
    ts_menu_append(menu, "@p[%d,%d]", line, margin ? 1 : 0);
    ts_menu_append(menu, picture.text.data(), static_cast<void*>(nullptr), &kLineField);
  }
  ts_menu_finish(menu);

  TsWindow* window = ts_window_new(menu);  // owns the menu, also when it fails
  if (window == nullptr) {
    build.result = kNoWindow;
    return build;
  }
  ts_window_set_wrap(window, 0);
  ts_window_attach(window, &ts_stock_frame);
  ts_window_attach(window, &ts_stock_cursor_bar);
  ts_window_set_key_handler(window, PickListKeyHandler);
  ts_window_place(window, layout.row, layout.column);
  // Too wide for a margin: the window runs to the span's last column and
  // Left/Right scroll.
  ts_window_set_width(window, margin ? picture.length - 2 : kWindowSpan - 1 - layout.column);
  ts_window_set_colours(window, layout.colour1, layout.colour2, layout.colour3);
  ts_window_set_colour4(window, layout.colour4);
  if (layout.title != nullptr) ts_window_set_title(window, layout.title);
  ts_window_set_save_under(window, 1);
  build.window = window;
  return build;
}

}  // namespace picklist
