// The screen core's registry, drawing and compositing.
#include "host/screen/screen.h"

#include <utility>

#include "host/screen/screen_limits.h"
#include "host/screen/window_renderer.h"

namespace host::screen {
namespace {

// Keeps menus, windows and debris in maps keyed by numeric handles and composes windows and debris
// into one grid for the driver. Drawing calls only refresh a window's stored image; update then
// stacks background, debris and windows in handle order, with on-top windows last, and flushes.
// Debris is the image left by a closed window without save-under, filed under that window's handle
// so it keeps its place in the stack. A changed size is picked up during a flush, before
// composing.
template <typename Handle>
std::uintptr_t key_of(const Handle* handle) {
  return reinterpret_cast<std::uintptr_t>(handle);
}

}  // namespace

Screen::Screen(std::unique_ptr<Driver> driver) : driver_(std::move(driver)) {
  const ScreenSize size = clamp_screen_size(driver_->size());
  background_ = CellGrid(size.rows, size.cols);
}

void Screen::install_driver(std::unique_ptr<Driver> driver) {
  driver_ = std::move(driver);
  // Adopted before update, which places the cursor by size().
  take_composition_size();
  update();
}

// Menus and windows share one counter, so a handle never names both. Zero is skipped so that a
// null handle finds nothing.
std::uintptr_t Screen::next_handle() {
  // Handles only ever grow, so a stale one never names a newer object; the
  // loop matters only after a wrap round.
  do {
    ++last_handle_;
  } while (last_handle_ == 0 || menus_.count(last_handle_) != 0 ||
           windows_.count(last_handle_) != 0);
  return last_handle_;
}

TsMenu* Screen::create_menu() {
  const std::uintptr_t handle = next_handle();
  menus_.emplace(handle, std::make_unique<Menu>());
  return reinterpret_cast<TsMenu*>(handle);
}

Menu* Screen::find_menu(const TsMenu* handle) {
  const auto found = menus_.find(key_of(handle));
  return found != menus_.end() ? found->second.get() : nullptr;
}

std::unique_ptr<Menu> Screen::take_menu(const TsMenu* handle) {
  const auto found = menus_.find(key_of(handle));
  if (found == menus_.end()) return nullptr;
  // Moved out before the erase, which would otherwise destroy the menu; from then on the handle
  // finds nothing.
  std::unique_ptr<Menu> menu = std::move(found->second);
  menus_.erase(found);
  return menu;
}

TsWindow* Screen::create_window(std::unique_ptr<Menu> menu) {
  const std::uintptr_t key = next_handle();
  auto* handle = reinterpret_cast<TsWindow*>(key);
  windows_.emplace(key, std::make_unique<Window>(handle, std::move(menu)));
  return handle;
}

Window* Screen::find_window(const TsWindow* handle) {
  const auto found = windows_.find(key_of(handle));
  return found != windows_.end() ? found->second.get() : nullptr;
}

void Screen::close_window(Window& window) {
  if (window.run.running) return;
  const std::uintptr_t key = key_of(window.handle());
  if (window.drawn && !window.save_under) {
    // The image has to be left in the debris before the erase below, which destroys the window and
    // makes the caller's reference dangle.
    debris_.try_emplace(key, size()).first->second.leave(window.image);
  }
  windows_.erase(key);
  tidy_debris();
}

// Walks debris and windows together in handle order; undrawn windows count too. With windows 1 and
// 4 and non-empty debris 2, 3 and 5, layer 3 merges into 2 and layer 5 stays, as window 4 lies
// between. Once window 1 is closed, layer 2 has no window below it and is painted onto the
// background.
void Screen::tidy_debris() {
  auto window = windows_.begin();
  auto kept = debris_.end();  // the last layer of debris kept so far
  bool window_below = false;
  bool window_since_kept = false;
  for (auto layer = debris_.begin(); layer != debris_.end();) {
    for (; window != windows_.end() && window->first < layer->first; ++window) {
      window_below = true;
      window_since_kept = true;
    }
    if (!window_below) {
      layer->second.paint_onto(background_);
      layer = debris_.erase(layer);
    } else if (kept != debris_.end() && !window_since_kept) {
      kept->second.absorb(layer->second);
      layer = debris_.erase(layer);
    } else if (layer->second.empty()) {
      layer = debris_.erase(layer);
    } else {
      kept = layer++;
      window_since_kept = false;
    }
  }
}

void Screen::clear_debris_over(const Window& window) {
  const Rect area{window.image.top, window.image.left, window.image.cells.rows(),
                  window.image.cells.cols()};
  // Only debris above the window is cleared; lower layers are covered by its image when composed.
  for (auto layer = debris_.upper_bound(key_of(window.handle())); layer != debris_.end(); ++layer) {
    layer->second.clear(area);
  }
  tidy_debris();
}

void Screen::render(Window& window) {
  // The new image comes first, because the debris is cleared over the area it now occupies.
  window.image = render_window(window, size());
  if (window.drawn) clear_debris_over(window);
}

void Screen::draw(Window& window) {
  window.show_all_line_texts();
  // Set before render, which clears debris only for a drawn window.
  window.drawn = true;
  render(window);
}

void Screen::repaint(Window& window) {
  window.show_all_line_texts();
  render(window);
}

void Screen::rerender_if_drawn(Window& window) {
  if (window.drawn) render(window);
}

void Screen::cursor_moved(Window& window, int line_left) {
  window.show_line_text(line_left);
  window.show_line_text(window.current());
  rerender_if_drawn(window);
}

void Screen::set_current(Window& window, std::int32_t line) {
  if (const auto left = window.set_current(line)) cursor_moved(window, *left);
}

void Screen::set_prompt(Window& window, const char* text) {
  window.set_prompt(text);
  rerender_if_drawn(window);
}

void Screen::scroll(Window& window, long long columns) {
  if (window.scroll(columns)) rerender_if_drawn(window);
}

ScreenSize Screen::terminal_size() const {
  return clamp_screen_size(driver_->size());
}

void Screen::set_layout_size(std::optional<ScreenSize> size) {
  layout_.size = size ? std::optional(clamp_screen_size(*size)) : std::nullopt;
  take_composition_size();
  // Built after the size is adopted, since it takes its dimensions from size(). Nothing is flushed
  // here.
  layout_.view = View(this->size());
}

void Screen::pin_rows(std::vector<int> rows) {
  layout_.pinned_rows = std::move(rows);
}

std::optional<LayoutPoint> Screen::layout_point(int row, int col) const {
  if (!layout_.size) {
    if (!background_.contains(row, col)) return std::nullopt;
    return LayoutPoint{row, col};
  }
  return layout_.view.layout_point(row, col);
}

void Screen::take_composition_size() {
  const ScreenSize size = layout_.size ? *layout_.size : terminal_size();
  // Every flush passes through here, so an unchanged size must return before any window is
  // rendered again.
  if (size == this->size()) return;
  background_.resize(size.rows, size.cols);
  for (auto& [key, layer] : debris_) layer.resize(size);
  // A new layout, not a new drawing: debris stays where it was.
  for (auto& [key, window] : windows_) {
    if (window->drawn) window->image = render_window(*window, size);
  }
}

void Screen::update() {
  const Window* newest = nullptr;
  const Window* newest_on_top = nullptr;
  for (const auto& [key, window] : windows_) {
    // Handles ascend, so the last assignment wins: with 3 and 7 drawn and 9 drawn on top, the
    // cursor goes to 7.
    if (window->drawn) (window->on_top ? newest_on_top : newest) = window.get();
  }
  if (newest == nullptr) newest = newest_on_top;
  flush(newest != nullptr ? newest->cursor_position(size()) : CursorPosition{});
}

CellGrid Screen::composed() const {
  // A copy, so windows and debris never become part of the background by being composed.
  CellGrid grid = background_;
  auto layer = debris_.begin();
  for (const auto& [key, window] : windows_) {
    // Paints the debris older than this window first, so the window covers it. With windows 2 and
    // 5, debris 3 and on-top window 1, the order is 2, 3, 5, 1.
    for (; layer != debris_.end() && layer->first < key; ++layer) layer->second.paint_onto(grid);
    if (window->drawn && !window->on_top) {
      grid.blit(window->image.cells, window->image.top, window->image.left);
    }
  }
  for (; layer != debris_.end(); ++layer) layer->second.paint_onto(grid);
  // A second pass, after the last debris, puts on-top windows over everything else, in handle
  // order among themselves.
  for (const auto& [key, window] : windows_) {
    if (window->drawn && window->on_top) {
      grid.blit(window->image.cells, window->image.top, window->image.left);
    }
  }
  return grid;
}

void Screen::flush(CursorPosition cursor) {
  take_composition_size();
  if (!layout_.size) {
    driver_->flush(composed(), cursor);
    return;
  }
  // Taken at every flush, so a resize or a moved cursor is followed at once.
  ViewRequest request{size(), terminal_size(), std::nullopt, layout_.pinned_rows,
                      layout_.view.scroll()};
  if (cursor.visible) request.cursor = LayoutPoint{cursor.row, cursor.col};
  // Stored before it is used, so grid and cursor go through the same view and layout_point later
  // answers for what was flushed.
  layout_.view = take_view(request);
  driver_->flush(layout_.view.shown(composed()), layout_.view.shown(cursor));
}

}  // namespace host::screen
