// The screen core: the live menus and windows, the background, compositing
// onto the grid, and the run loop. It reaches the terminal only through its
// Driver, and knows nothing of the C interface or of process-wide state.
#ifndef HOST_SCREEN_SCREEN_H
#define HOST_SCREEN_SCREEN_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/screen/cell_grid.h"
#include "host/screen/debris_layer.h"
#include "host/screen/driver.h"
#include "host/screen/menu.h"
#include "host/screen/screen_view.h"
#include "host/screen/window.h"
#include "hostapi/text_screen.h"

namespace host::screen {

class Screen {
 public:
  explicit Screen(std::unique_ptr<Driver> driver);

  // Takes the new driver's size, re-renders and flushes.
  void install_driver(std::unique_ptr<Driver> driver);
  Driver& driver() { return *driver_; }
  // The size windows are composed at: the layout size if set, else the terminal's.
  ScreenSize size() const { return {background_.rows(), background_.cols()}; }
  // The driver's size, clamped.
  ScreenSize terminal_size() const;

  // --- The layout size. Set, the screen is composed at that size whatever
  // the terminal, and each flush shows it through a view (screen_view.h);
  // unset (nullopt), the terminal's size is used and shown as it is.
  void set_layout_size(std::optional<ScreenSize> size);
  // Rows a smaller terminal always shows, the most wanted first.
  void pin_rows(std::vector<int> rows);
  // The layout cell a terminal cell shows as last flushed; none outside the
  // layout (a blank margin, or off the terminal).
  std::optional<LayoutPoint> layout_point(int row, int col) const;

  // --- Registry. Handles are never dereferenced: an unknown or stale handle
  // simply finds nothing.
  TsMenu* create_menu();
  Menu* find_menu(const TsMenu* handle);
  // Takes the menu out of the registry (for a window, or to release it).
  std::unique_ptr<Menu> take_menu(const TsMenu* handle);
  std::size_t menu_count() const { return menus_.size(); }

  TsWindow* create_window(std::unique_ptr<Menu> menu);
  Window* find_window(const TsWindow* handle);
  // A running window is not closed. Without save-under its image stays as
  // debris until something is drawn over it.
  void close_window(Window& window);
  std::size_t window_count() const { return windows_.size(); }

  // Why the last menu that broke could not be read.
  const std::string& last_definition_error() const { return last_definition_error_; }
  void note_definition_error(std::string error) { last_definition_error_ = std::move(error); }

  // --- Drawing. Neither reaches the driver.
  void draw(Window& window);     // render with current texts, make visible
  void repaint(Window& window);  // render with current texts
  // Cursor and view changes re-render the window if it is drawn.
  void set_current(Window& window, std::int32_t line);
  void set_prompt(Window& window, const char* text);
  void scroll(Window& window, long long columns);
  // Composited over every other window and the debris of closed ones.
  void keep_on_top(Window& window, bool on_top) { window.on_top = on_top; }

  // Composites and flushes, the cursor on the newest drawn window's line
  // (a window kept on top only when no other is drawn).
  void update();
  // The run loop, as the C interface describes it. A handler answer other
  // than 0 consumes the key. When input is over the handler still sees an
  // Escape, and the run then ends with 0 unless the handler ended it itself.
  // The mouse acts on the running window only, through the same keys: the
  // wheel is Up and Down, a click on a line moves there and a click on the
  // current line (or a double click) is Enter; a window's click handler
  // takes its clicks instead.
  std::int32_t run(Window& window);
  bool running() const { return active_runs_ > 0; }
  void tone(std::int32_t tone, std::int32_t duration) { driver_->beep(tone, duration); }

 private:
  void cursor_moved(Window& window, int line_left);
  // A render the caller asked for, directly or by moving the cursor or view:
  // it also clears the debris over the window.
  void render(Window& window);
  void rerender_if_drawn(Window& window);
  void clear_debris_over(const Window& window);
  // Debris at the bottom joins the background; adjacent debris layers merge.
  void tidy_debris();
  // Adopts the size to compose at (the layout's, else the driver's) if it
  // changed; re-renders drawn windows.
  void take_composition_size();
  CellGrid composed() const;
  void flush(CursorPosition cursor);
  std::uintptr_t next_handle();
  // What one key does when the handler did not consume it; answers whether
  // the run ends, with its answer in `answer`.
  bool default_key(Window& window, TsKey key, std::int32_t& answer);
  // One key as the run delivers every key, typed or made from the mouse: the
  // handler first, then the default keys. Answers whether the run ends.
  bool deliver_key(Window& window, TsKey key, std::int32_t& answer);
  // A mouse event as keys (or a click for the window's click handler).
  bool deliver_mouse(Window& window, const MouseEvent& mouse, std::int32_t& answer);
  // Moves the cursor to `line` by Up or Down presses, one at a time.
  bool walk_to_line(Window& window, int line, std::int32_t& answer);
  // Whether a window drawn after `window` covers the cell.
  bool covered_above(const Window& window, int row, int col) const;

  std::unique_ptr<Driver> driver_;
  CellGrid background_;
  std::map<std::uintptr_t, std::unique_ptr<Menu>> menus_;
  // Ordered by handle, which is creation order: the compositing order.
  std::map<std::uintptr_t, std::unique_ptr<Window>> windows_;
  // Keyed by the handle of the window that left it, to sit in the same order.
  std::map<std::uintptr_t, DebrisLayer> debris_;
  std::uintptr_t last_handle_ = 0;
  int active_runs_ = 0;
  std::string last_definition_error_;

  struct LayoutState {
    std::optional<ScreenSize> size;
    std::vector<int> pinned_rows;
    View view;  // as last flushed
  };
  LayoutState layout_;
};

}  // namespace host::screen

#endif
