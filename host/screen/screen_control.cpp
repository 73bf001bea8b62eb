// The host-side C++ API over the process-wide screen.
#include "host/screen/screen_control.h"

#include <utility>

#include "host/screen/process_screen.h"
#include "host/screen/window.h"

namespace host::screen {

void install_driver(std::unique_ptr<Driver> driver) {
  // The screen uses its driver without a null check, so null becomes a default headless one.
  if (!driver) driver = std::make_unique<HeadlessDriver>();
  process_screen().install_driver(std::move(driver));
}

HeadlessDriver& use_headless(int rows, int cols) {
  auto driver = std::make_unique<HeadlessDriver>(rows, cols);
  // Taken before the move, which leaves the object where it is. The screen owns it, so the
  // reference ends when another driver is installed or the screen is reset.
  HeadlessDriver& installed = *driver;
  install_driver(std::move(driver));
  return installed;
}

HeadlessDriver* installed_headless() {
  // Null when the present driver is of another kind.
  return dynamic_cast<HeadlessDriver*>(&process_screen().driver());
}

void set_layout_size(std::optional<ScreenSize> size) {
  process_screen().set_layout_size(size);
}

void pin_rows(std::vector<int> rows) {
  process_screen().pin_rows(std::move(rows));
}

void keep_on_top(const TsWindow* handle, bool on_top) {
  if (Window* window = process_screen().find_window(handle)) {
    process_screen().keep_on_top(*window, on_top);
  }
}

void set_click_handler(TsWindow* handle, std::function<bool(int line)> handler) {
  if (Window* window = process_screen().find_window(handle)) {
    // Stored in the window itself, so it goes when the window is closed.
    window->click_handler = std::move(handler);
  }
}

WindowInfo window_info(const TsWindow* handle) {
  // Filled as a snapshot: later changes to the window do not show in it, and for an unknown handle
  // it goes back with its defaults.
  WindowInfo info;
  const Window* window = process_screen().find_window(handle);
  if (window == nullptr) return info;
  info.valid = true;
  info.row = window->row();
  info.column = window->column();
  info.width = window->width();
  info.height = window->height();
  info.line_count = window->line_count();
  info.visible_lines = window->visible_lines();
  info.current = window->current();
  info.view_offset = window->view_offset();
  info.content_width = window->content_width();
  info.title = window->title();
  info.prompt = window->prompt();
  info.colours = {window->colours.lines, window->colours.frame, window->colours.prompt,
                  window->colours.current};
  info.attached = window->attached();
  info.has_frame = window->has_frame();
  info.has_cursor_bar = window->has_cursor_bar();
  info.has_key_handler = window->key_handler != nullptr;
  info.wrap = window->wrap;
  info.save_under = window->save_under;
  info.on_top = window->on_top;
  info.drawn = window->drawn;
  info.running = window->run.running;
  info.answer = window->run.answer;
  // Fields are added in line order, so an index into info.fields is also the line number.
  for (int line = 0; line < window->line_count(); ++line) {
    const FieldDefinition& field = window->field(line);
    info.fields.push_back({field.row, field.column, field.picture, field.data_positions(),
                           field.variable, field.behaviour});
  }
  return info;
}

}  // namespace host::screen
