// What closed windows without save-under left on the screen. It sits in the
// compositing order where the window was, so it stays over older windows
// until one of them is drawn again over it.
#ifndef HOST_SCREEN_DEBRIS_LAYER_H
#define HOST_SCREEN_DEBRIS_LAYER_H

#include <cstddef>
#include <vector>

#include "host/screen/cell_grid.h"
#include "host/screen/driver.h"
#include "host/screen/window.h"
#include "host/screen/window_layout.h"

namespace host::screen {

class DebrisLayer {
 public:
  explicit DebrisLayer(ScreenSize size);

  // The image's cells stay behind, over what this layer held.
  void leave(const WindowImage& image);
  // `upper` lies directly over this layer; take its cells in.
  void absorb(const DebrisLayer& upper);
  // Something was drawn over `area`: the debris there is gone.
  void clear(const Rect& area);
  bool empty() const { return left_count_ == 0; }

  void paint_onto(CellGrid& grid) const;
  // Keeps the cells inside both sizes.
  void resize(ScreenSize size);

 private:
  std::size_t index(int row, int col) const;
  void keep(int row, int col, Cell cell);

  CellGrid cells_;
  std::vector<bool> left_;  // which cells hold debris
  std::size_t left_count_ = 0;
};

}  // namespace host::screen

#endif
