// The view's arithmetic: rows and columns are taken alike, except that only
// rows have pins.
#include "host/screen/screen_view.h"

#include <algorithm>

namespace host::screen {
namespace {

// The first shown index of `span` cells, `shown` of them in view, keeping
// `wanted` (an index, if any) in view and moving as little as it can.
int follow(int previous, int shown, int span, std::optional<int> wanted) {
  int first = std::clamp(previous, 0, span - shown);
  if (wanted) {
    if (*wanted < first) first = *wanted;
    if (*wanted >= first + shown) first = *wanted - shown + 1;
  }
  return std::clamp(first, 0, span - shown);
}

struct RowsTaken {
  std::vector<std::optional<int>> rows;
  int band_top = 0;
};

// Too few terminal rows: the cursor's row first, then as many pins as fit in
// the order given; the other rows form a band that scrolls to the cursor.
// Shown in layout order, so a pin sits above the band once it has scrolled
// past, and below it before.
RowsTaken rows_of_smaller(const ViewRequest& request, std::optional<int> cursor_row) {
  const int terminal_rows = request.terminal.rows;
  int free_rows = terminal_rows - (cursor_row ? 1 : 0);
  std::vector<int> kept;
  for (int pin : request.pinned_rows) {
    const bool known = std::find(kept.begin(), kept.end(), pin) != kept.end();
    if (known || pin < 0 || pin >= request.layout.rows) continue;
    if (pin == cursor_row) {
      kept.push_back(pin);  // it has the cursor's place already
    } else if (free_rows > 0) {
      kept.push_back(pin);
      --free_rows;
    }
  }
  std::vector<int> band_rows;  // the rows that scroll
  for (int row = 0; row < request.layout.rows; ++row) {
    if (std::find(kept.begin(), kept.end(), row) == kept.end()) band_rows.push_back(row);
  }
  const int band_height = terminal_rows - static_cast<int>(kept.size());
  const auto index_of = [&](int row) {
    return static_cast<int>(std::lower_bound(band_rows.begin(), band_rows.end(), row) -
                            band_rows.begin());
  };
  std::optional<int> wanted;
  if (cursor_row && std::find(kept.begin(), kept.end(), *cursor_row) == kept.end()) {
    wanted = index_of(*cursor_row);
  }
  const int first = follow(index_of(request.scroll.band_top), band_height,
                           static_cast<int>(band_rows.size()), wanted);
  RowsTaken taken;
  taken.band_top =
      band_height > 0 ? band_rows[static_cast<std::size_t>(first)] : request.scroll.band_top;
  std::vector<int> shown = kept;
  for (int index = first; index < first + band_height; ++index) {
    shown.push_back(band_rows[static_cast<std::size_t>(index)]);
  }
  std::sort(shown.begin(), shown.end());
  taken.rows.assign(shown.begin(), shown.end());
  return taken;
}

}  // namespace

View::View(ScreenSize size) : layout_(size), terminal_(size) {
  for (int row = 0; row < size.rows; ++row) rows_.emplace_back(row);
}

View take_view(const ViewRequest& request) {
  View view;
  view.layout_ = request.layout;
  view.terminal_ = request.terminal;
  view.scroll_ = request.scroll;
  std::optional<LayoutPoint> cursor = request.cursor;
  if (cursor && (cursor->row < 0 || cursor->row >= request.layout.rows || cursor->col < 0 ||
                 cursor->col >= request.layout.cols)) {
    cursor.reset();
  }

  if (request.terminal.rows >= request.layout.rows) {
    const int margin = (request.terminal.rows - request.layout.rows) / 2;
    for (int row = 0; row < request.terminal.rows; ++row) {
      const int shown = row - margin;
      view.rows_.push_back(shown < request.layout.rows && shown >= 0 ? std::optional<int>(shown)
                                                                     : std::nullopt);
    }
  } else {
    RowsTaken taken =
        rows_of_smaller(request, cursor ? std::optional<int>(cursor->row) : std::nullopt);
    view.rows_ = std::move(taken.rows);
    view.scroll_.band_top = taken.band_top;
  }

  if (request.terminal.cols >= request.layout.cols) {
    view.first_col_ = -(request.terminal.cols - request.layout.cols) / 2;
  } else {
    view.scroll_.left = follow(request.scroll.left, request.terminal.cols, request.layout.cols,
                               cursor ? std::optional<int>(cursor->col) : std::nullopt);
    view.first_col_ = view.scroll_.left;
  }
  return view;
}

std::optional<LayoutPoint> View::layout_point(int row, int col) const {
  if (row < 0 || row >= static_cast<int>(rows_.size()) || col < 0 || col >= terminal_.cols) {
    return std::nullopt;
  }
  const std::optional<int> layout_row = rows_[static_cast<std::size_t>(row)];
  const int layout_col = col + first_col_;
  if (!layout_row || layout_col < 0 || layout_col >= layout_.cols) return std::nullopt;
  return LayoutPoint{*layout_row, layout_col};
}

std::optional<LayoutPoint> View::terminal_point(LayoutPoint point) const {
  const auto found = std::find(rows_.begin(), rows_.end(), std::optional<int>(point.row));
  const int col = point.col - first_col_;
  if (found == rows_.end() || point.col < 0 || point.col >= layout_.cols || col < 0 ||
      col >= terminal_.cols) {
    return std::nullopt;
  }
  return LayoutPoint{static_cast<int>(found - rows_.begin()), col};
}

CellGrid View::shown(const CellGrid& layout) const {
  CellGrid terminal(terminal_.rows, terminal_.cols);
  for (int row = 0; row < terminal_.rows; ++row) {
    for (int col = 0; col < terminal_.cols; ++col) {
      if (const auto point = layout_point(row, col)) {
        terminal.set(row, col, layout.cell(point->row, point->col));
      }
    }
  }
  return terminal;
}

CursorPosition View::shown(CursorPosition cursor) const {
  if (!cursor.visible) return {};
  const auto point = terminal_point({cursor.row, cursor.col});
  if (!point) return {};
  return {point->row, point->col, true};
}

}  // namespace host::screen
