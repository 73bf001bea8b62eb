// A window over a menu: its settings, its lines' texts, cursor and view, and
// the image it last rendered. Screen-wide effects (drawing, compositing,
// running) live in the Screen; this class keeps one window consistent.
#ifndef HOST_SCREEN_WINDOW_H
#define HOST_SCREEN_WINDOW_H

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/screen/cell_grid.h"
#include "host/screen/driver.h"
#include "host/screen/menu.h"
#include "host/screen/window_layout.h"
#include "hostapi/text_screen.h"

namespace host::screen {

struct WindowColours {
  std::uint8_t lines = kDefaultAttribute;
  std::uint8_t frame = kDefaultAttribute;
  std::uint8_t prompt = kDefaultAttribute;
  std::uint8_t current = 0x70;  // reverse video
};

// The rendered cells, already clipped to the screen: cells(0,0) sits at
// screen (top, left).
struct WindowImage {
  long long top = 0;
  long long left = 0;
  CellGrid cells;
};

struct RunState {
  bool running = false;
  bool end_requested = false;
  std::int32_t answer = 0;
};

class Window {
 public:
  Window(TsWindow* handle, std::unique_ptr<Menu> menu);

  TsWindow* handle() const { return handle_; }
  const std::vector<MenuItem>& items() const { return menu_->items(); }

  // --- Settings; none of them changes the image until it is rendered again.
  bool wrap = true;
  bool save_under = false;
  // Composited after every other window and all debris; never has the cursor
  // unless it runs itself.
  bool on_top = false;
  TsKeyHandler key_handler = nullptr;
  // Takes a click on a line in place of the keys the run would make of it;
  // answers false to let the run make them all the same.
  std::function<bool(int line)> click_handler;
  WindowColours colours;

  // Only the library's stock items are taken; attaching twice changes nothing.
  void attach(const TsStockItem* item);
  const std::vector<const TsStockItem*>& attached() const { return attached_; }
  bool has_frame() const;
  bool has_cursor_bar() const;

  void place(std::int32_t row, std::int32_t column);
  std::int32_t row() const { return row_; }
  std::int32_t column() const { return column_; }
  // Below 1 means 1; until set, the width of the content.
  void set_width(std::int32_t columns);
  int width() const;

  void set_title(const char* title) { title_ = title != nullptr ? title : ""; }
  const std::string& title() const { return title_; }
  void set_prompt(const char* text) { prompt_ = text != nullptr ? text : ""; }
  const std::string& prompt() const { return prompt_; }

  // --- Lines (the menu's fields, in definition order).
  int line_count() const { return static_cast<int>(fields_.size()); }
  const FieldDefinition& field(int line) const { return *fields_[static_cast<std::size_t>(line)]; }
  bool has_line(long long line) const { return line >= 0 && line < line_count(); }
  // A null text counts as empty; unknown lines are ignored.
  void set_line(std::int32_t line, const char* text);
  // "" for an unknown line.
  const char* line_text(std::int32_t line) const;

  // Clamped to 0..line_count(); pulls the cursor back among the visible lines.
  void limit_lines(std::int32_t count);
  int visible_lines() const { return visible_lines_; }

  int current() const { return current_; }
  // Both answer the line the cursor left, or nothing if it did not move.
  // set_current ignores a line that is not visible.
  std::optional<int> set_current(std::int32_t line);
  std::optional<int> move_cursor(int step);

  // Shifts the view by `columns` (positive: further right); answers whether it moved.
  bool scroll(long long columns);
  int view_offset() const { return view_offset_; }

  // Column just past the rightmost text or field of the menu.
  int content_width() const { return content_width_; }
  // Rows used by the visible lines (by any text when the menu has no fields).
  int height() const;
  WindowLayout layout() const;
  // On the current line's first data position; hidden if not on the screen.
  CursorPosition cursor_position(ScreenSize screen) const;

  // --- The image.
  // Lines render with the text they were last shown with, so a text set
  // without a repaint stays unseen.
  const std::string& shown_text(int line) const {
    return shown_texts_[static_cast<std::size_t>(line)];
  }
  void show_line_text(int line);
  void show_all_line_texts() { shown_texts_ = texts_; }

  bool drawn = false;
  WindowImage image;
  RunState run;

 private:
  void clamp_view_offset();

  TsWindow* handle_;
  std::unique_ptr<Menu> menu_;
  std::vector<const FieldDefinition*> fields_;
  std::vector<std::string> texts_;
  std::vector<std::string> shown_texts_;
  std::vector<const TsStockItem*> attached_;
  std::int32_t row_ = 0;
  std::int32_t column_ = 0;
  std::optional<std::int32_t> width_;
  std::string title_;
  std::string prompt_;
  int visible_lines_ = 0;
  int current_ = 0;
  int view_offset_ = 0;
  int content_width_ = 0;
};

}  // namespace host::screen

#endif
