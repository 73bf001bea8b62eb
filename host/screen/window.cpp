// One window's state: lines, cursor, view and geometry, kept within bounds so
// the renderer and the run loop never see an impossible value.
#include "host/screen/window.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

namespace host::screen {
namespace {

// Keeps one window's state and answers questions about it. The constructor takes over a menu,
// collects its fields as lines and makes two texts for each: the one callers set and the one last
// shown, which show_line_text brings up to date. The visible limit, cursor and view offset are
// clamped as they change, and layout() works out the placement afresh from the current settings on
// each call.
int item_end(const MenuItem& item) {
  return std::visit(
      [](const auto& it) {
        if constexpr (std::is_same_v<std::decay_t<decltype(it)>, StaticText>) {
          return it.column + static_cast<int>(it.text.size());
        } else {
          return it.column + static_cast<int>(it.picture.size());
        }
      },
      item);
}

int item_row(const MenuItem& item) {
  return std::visit([](const auto& it) { return it.row; }, item);
}

}  // namespace

Window::Window(TsWindow* handle, std::unique_ptr<Menu> menu)
    : handle_(handle), menu_(std::move(menu)) {
  for (const MenuItem& item : menu_->items()) {
    if (const auto* field = std::get_if<FieldDefinition>(&item)) {
      // Points into the menu's own items, so the menu must live as long as the window and its item
      // list must not change.
      fields_.push_back(field);
      // Each text is given its full size here. set_line overwrites in place and relies on that
      // size never changing.
      texts_.emplace_back(static_cast<std::size_t>(field->data_positions()), ' ');
    }
    content_width_ = std::max(content_width_, item_end(item));
  }
  shown_texts_ = texts_;
  visible_lines_ = line_count();
}

void Window::attach(const TsStockItem* item) {
  // Items are recognised by address, so a copy of a stock item is ignored.
  const bool stock =
      item == &ts_stock_frame || item == &ts_stock_cursor_bar || item == &ts_stock_display_field;
  if (!stock || std::find(attached_.begin(), attached_.end(), item) != attached_.end()) return;
  attached_.push_back(item);
}

bool Window::has_frame() const {
  return std::find(attached_.begin(), attached_.end(), &ts_stock_frame) != attached_.end();
}

bool Window::has_cursor_bar() const {
  return std::find(attached_.begin(), attached_.end(), &ts_stock_cursor_bar) != attached_.end();
}

void Window::place(std::int32_t row, std::int32_t column) {
  row_ = row;
  column_ = column;
}

void Window::set_width(std::int32_t columns) {
  width_ = std::max<std::int32_t>(columns, 1);
  // A wider window needs less scrolling: with content 80 and offset 40, going from width 40 to 60
  // pulls the offset back to 20.
  clamp_view_offset();
}

int Window::width() const {
  return width_ ? *width_ : std::max(content_width_, 1);
}

void Window::set_line(std::int32_t line, const char* text) {
  if (!has_line(line)) return;
  std::string& stored = texts_[static_cast<std::size_t>(line)];
  // Copy up to the field's size, stopping at a NUL; the rest is blank. In
  // place: pick lists move every line on every scroll. `text` may be
  // another line's (or this line's own) text.
  const std::size_t length = text != nullptr ? strnlen(text, stored.size()) : 0;
  if (length > 0) std::memmove(stored.data(), text, length);
  std::fill(stored.begin() + static_cast<std::ptrdiff_t>(length), stored.end(), ' ');
}

const char* Window::line_text(std::int32_t line) const {
  return has_line(line) ? texts_[static_cast<std::size_t>(line)].c_str() : "";
}

void Window::limit_lines(std::int32_t count) {
  visible_lines_ = std::clamp<std::int32_t>(count, 0, line_count());
  current_ = std::clamp(current_, 0, std::max(visible_lines_ - 1, 0));
}

std::optional<int> Window::set_current(std::int32_t line) {
  if (line < 0 || line >= visible_lines_ || line == current_) return std::nullopt;
  const int left = current_;
  current_ = line;
  return left;
}

std::optional<int> Window::move_cursor(int step) {
  // Also keeps the remainder below from dividing by zero.
  if (visible_lines_ == 0) return std::nullopt;
  int target = current_ + step;
  if (target < 0 || target >= visible_lines_) {
    if (!wrap) return std::nullopt;
    // The remainder of a negative number is negative in C++, hence the second step. With 5 lines,
    // -1 becomes -1, then 4, then 4; 5 becomes 0.
    target = (target % visible_lines_ + visible_lines_) % visible_lines_;
  }
  return set_current(target);
}

bool Window::scroll(long long columns) {
  const int before = view_offset_;
  const long long wanted = static_cast<long long>(view_offset_) + columns;
  // This first clamp makes the narrowing to int harmless; the next call applies the tighter limit.
  // With content 80, width 60 and offset 10, a scroll by 500 goes from 510 to 80 to 20.
  view_offset_ = static_cast<int>(std::clamp<long long>(wanted, 0, content_width_));
  clamp_view_offset();
  return view_offset_ != before;
}

void Window::clamp_view_offset() {
  view_offset_ = std::clamp(view_offset_, 0, std::max(0, content_width_ - width()));
}

int Window::height() const {
  int rows = 0;
  if (fields_.empty()) {
    for (const MenuItem& item : items()) rows = std::max(rows, item_row(item) + 1);
    return rows;
  }
  // Takes the lowest visible field, not a count: fields on rows 0 and 2 give height 3, and 1 once
  // the second is hidden.
  for (int line = 0; line < visible_lines_; ++line) rows = std::max(rows, field(line).row + 1);
  return rows;
}

WindowLayout Window::layout() const {
  LayoutInput input;
  input.row = row_;
  input.column = column_;
  input.width = width();
  input.height = height();
  input.frame = has_frame();
  input.prompt_row = !prompt_.empty();
  return layout_window(input);
}

CursorPosition Window::cursor_position(ScreenSize screen) const {
  if (current_ >= visible_lines_) return {};
  const FieldDefinition& line = field(current_);
  // Skips the fixed characters that lead the picture: "No: ###" puts the cursor 4 columns in. A
  // picture without '#' uses its first column.
  const std::size_t first_data = line.picture.find('#');
  const long long offset = first_data == std::string::npos ? 0 : static_cast<long long>(first_data);
  const WindowLayout where = layout();
  const long long row = where.lines.top + line.row;
  const long long col = where.lines.left + line.column + offset - view_offset_;
  // Testing against the clipped line area hides the cursor when its position is scrolled out
  // sideways, and lets the casts below narrow coordinates that lie on the screen.
  const Rect on_screen = intersect(where.lines, {0, 0, screen.rows, screen.cols});
  if (!on_screen.contains(row, col)) return {};
  return {static_cast<int>(row), static_cast<int>(col), true};
}

void Window::show_line_text(int line) {
  if (has_line(line)) {
    shown_texts_[static_cast<std::size_t>(line)] = texts_[static_cast<std::size_t>(line)];
  }
}

}  // namespace host::screen
