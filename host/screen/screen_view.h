// The view: how a screen laid out for a fixed size is shown on a terminal of
// any size. A larger terminal shows it centred, blank around it; a smaller one
// shows the cells round the cursor, scrolling no more than it must, and always
// shows the rows the program pinned. Pure arithmetic: no screen, no driver.
#ifndef HOST_SCREEN_SCREEN_VIEW_H
#define HOST_SCREEN_SCREEN_VIEW_H

#include <optional>
#include <vector>

#include "host/screen/cell_grid.h"
#include "host/screen/driver.h"
#include "host/screen/export.h"

namespace host::screen {

// A cell of the layout, counted from 0.
struct LayoutPoint {
  int row = 0;
  int col = 0;
  bool operator==(const LayoutPoint&) const = default;
};

// Where a smaller terminal's view stood: kept while the cursor stays in it.
struct ViewScroll {
  int band_top = 0;  // the first layout row of the rows that scroll
  int left = 0;      // the first layout column shown
  bool operator==(const ViewScroll&) const = default;
};

struct ViewRequest {
  ScreenSize layout;
  ScreenSize terminal;
  std::optional<LayoutPoint> cursor;  // none when the cursor is hidden
  // Rows always shown, the most wanted first. The cursor's row comes before
  // all of them: when the terminal has too few rows, the last pins go first.
  std::vector<int> pinned_rows;
  ViewScroll scroll;
};

class LABHOST_SCREEN_API View {
 public:
  // The identity view of a screen of this size.
  explicit View(ScreenSize size = {});

  // The layout row each terminal row shows; none for a blank one.
  const std::vector<std::optional<int>>& rows() const { return rows_; }
  // The layout column terminal column 0 shows; negative when centred.
  int first_col() const { return first_col_; }
  // Where the view stands, for the next one.
  const ViewScroll& scroll() const { return scroll_; }

  // The layout cell a terminal cell shows; none outside the layout.
  std::optional<LayoutPoint> layout_point(int row, int col) const;
  // The terminal cell that shows a layout cell; none when it is out of view.
  std::optional<LayoutPoint> terminal_point(LayoutPoint point) const;

  // What the terminal shows of a grid of the layout's size.
  CellGrid shown(const CellGrid& layout) const;
  // The layout's cursor where the terminal shows it, hidden when out of view.
  CursorPosition shown(CursorPosition cursor) const;

  friend LABHOST_SCREEN_API View take_view(const ViewRequest& request);

 private:
  ScreenSize layout_;
  ScreenSize terminal_;
  std::vector<std::optional<int>> rows_;
  int first_col_ = 0;
  ViewScroll scroll_;
};

LABHOST_SCREEN_API View take_view(const ViewRequest& request);

}  // namespace host::screen

#endif
